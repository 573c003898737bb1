// The time limit of a search. The real clock measures elapsed time from its start;
// the fake one, for tests, advances by a fixed step at every reading, so that a
// test can cut a search short at a known point.
#pragma once

#include <chrono>

struct search_clock {
    std::chrono::steady_clock::time_point start;
    double limit = 60;  // seconds from the start
    bool fake = false;
    double fake_now = 0;   // seconds shown by the fake clock
    double fake_step = 0;  // seconds that every reading adds
};

search_clock real_clock(double limit);
search_clock fake_clock(double limit, double step);

// Seconds since the start.
double elapsed_seconds(search_clock& clock);

// True once the limit is reached.
inline bool time_is_up(search_clock& clock) { return elapsed_seconds(clock) >= clock.limit; }
