/*
 * Makes the clocks that limit a search and cuts them into parts. A part is a copy with the same
 * start, stop flags and status line, so its limit still counts from the original start. Its fake
 * time runs on separately until catch_up hands it back.
 */
#include "clock.h"

#include <algorithm>

search_clock real_clock(double limit)
{
    search_clock clock;
    clock.start = std::chrono::steady_clock::now();
    clock.limit = limit;
    return clock;
}

search_clock fake_clock(double limit, double step)
{
    search_clock clock;
    clock.limit = limit;
    clock.fake = true;
    clock.fake_step = step;
    return clock;
}

double elapsed_seconds(search_clock& clock)
{
    if (clock.fake) {
        ++clock.readings;
        // The step is added after the reading: with a step of 0.5 the readings are 0, 0.5, 1.
        const double now = clock.fake_now;
        clock.fake_now += clock.fake_step;
        return now;
    }
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - clock.start;
    return since.count();
}

void redraw_status(search_clock& clock, double seconds)
{
    clock.redraw_at = seconds + clock.progress->interval;
    draw_progress(*clock.progress, *clock.status, seconds);
}

void watch_status(search_clock& clock, progress_line& line, search_status& status)
{
    if (!line.on)
        return;
    // Only the addresses are kept, so line and status must outlive the clock and its copies.
    clock.progress = &line;
    clock.status = &status;
    clock.redraw_at = line.interval;
}

search_clock share_of(search_clock& clock, double share)
{
    search_clock part = clock;
    const double now = elapsed_seconds(part);
    // With a limit of 60, 20 seconds gone and a share of 0.25, the part ends at 20 + 40 * 0.25 =
    // 30.
    part.limit = std::min(clock.limit, now + (clock.limit - now) * share);
    return part;
}

search_clock seconds_of(search_clock& clock, double seconds)
{
    search_clock part = clock;
    part.limit = std::min(clock.limit, elapsed_seconds(part) + seconds);
    return part;
}

void catch_up(search_clock& clock, const search_clock& part)
{
    // The copy started from the clock's own values, so adding them would count the earlier
    // readings twice.
    clock.fake_now = std::max(clock.fake_now, part.fake_now);
    clock.readings = std::max(clock.readings, part.readings);
}
