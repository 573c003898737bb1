#include "interrupt.h"

#include <time.h>

#include <initializer_list>

volatile std::sig_atomic_t interrupt_signal = 0;

namespace {

// timeout(1) sends its signal to the program and then to the program's whole
// process group, so the one request arrives twice within moments. A signal this
// soon after the first is that echo; a later one is a second request.
constexpr long echo_nanoseconds = 200'000'000;

// When the first signal came; the handler's alone.
timespec first_signal{};

long nanoseconds_since(const timespec& then, const timespec& now)
{
    return (now.tv_sec - then.tv_sec) * 1'000'000'000L + (now.tv_nsec - then.tv_nsec);
}

// Async-signal-safe: clock_gettime, sigaction and raise only.
extern "C" void raise_interrupt(int signal_number)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (interrupt_signal == 0) {
        first_signal = now;
        interrupt_signal = signal_number;
        return;
    }
    if (nanoseconds_since(first_signal, now) < echo_nanoseconds)
        return;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    raise(signal_number);
}

void set_disposition(int signal_number, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void catch_interrupts()
{
    for (int signal_number : {SIGINT, SIGTERM})
        set_disposition(signal_number, raise_interrupt, SA_RESTART);
}
