/*
 * Measures against the first reading kept in the caller's clock, so 2.9 seconds after it the
 * result is 3.
 */
#include "usertime.h"

std::int64_t usertime(user_clock& c)
{
    using seconds = std::chrono::duration<double>;
    const double now =
        c.fake ? c.fake_now : seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
    ++c.readings;
    if (!c.started) {
        c.started = true;
        c.first = now;
    }
    return 1 + static_cast<std::int64_t>(now - c.first);
}
