// The clock of the search's time horizon: whole seconds of elapsed time since its
// own first reading. A test replaces the system's clock by a fake one that it sets.
#pragma once

#include <chrono>
#include <cstdint>

struct user_clock {
    bool started = false;
    double first = 0;  // seconds at the first reading
    int readings = 0;  // how often the clock was read
    // When fake, `fake_now` (in seconds) is the time instead of the system's
    // monotonic clock.
    bool fake = false;
    double fake_now = 0;
};

// 1 plus the whole seconds (truncated) since the first call, which returns 1.
std::int64_t usertime(user_clock& c);
