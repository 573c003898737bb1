#include "interrupt.h"

#include <initializer_list>

volatile std::sig_atomic_t interrupt_signal = 0;

namespace {

extern "C" void raise_interrupt(int signal_number) { interrupt_signal = signal_number; }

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
    // SA_RESETHAND: the handler runs once, and the same signal again finds the default.
    for (int signal_number : {SIGINT, SIGTERM})
        set_disposition(signal_number, raise_interrupt,
                        static_cast<int>(SA_RESETHAND | SA_RESTART));
}

void default_interrupts()
{
    for (int signal_number : {SIGINT, SIGTERM})
        set_disposition(signal_number, SIG_DFL, 0);
}
