// The time limit of a search. The real clock measures elapsed time from its start;
// the fake one, for tests and fuzzers, advances by a fixed step at every reading,
// so that a run can be cut short at a known point. Either one also ends the search
// once a stop is requested (an interrupt's flag), at its next reading.
#pragma once

#include <chrono>
#include <csignal>

struct search_clock {
    std::chrono::steady_clock::time_point start;
    double limit = 60;  // seconds from the start
    bool fake = false;
    double fake_now = 0;   // seconds shown by the fake clock
    double fake_step = 0;  // seconds that every reading adds
    // Set by a signal handler when the user asks the search to stop; may be null.
    const volatile std::sig_atomic_t* stop = nullptr;
};

// A clock that starts now: call it once the input has been read, so that the
// limit is the search's own.
search_clock real_clock(double limit);
search_clock fake_clock(double limit, double step);

// Seconds since the start.
double elapsed_seconds(search_clock& clock);

// True once the limit is reached or a stop is requested.
inline bool time_is_up(search_clock& clock)
{
    if (clock.stop != nullptr && *clock.stop != 0)
        return true;
    return elapsed_seconds(clock) >= clock.limit;
}
