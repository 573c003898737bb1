// The time limit of a search. The real clock measures elapsed time from its start;
// the fake one, for tests and fuzzers, advances by a fixed step at every reading,
// so that a run can be cut short at a known point. Either one also ends the search
// once a stop is requested (an interrupt's flag), at its next reading, and redraws
// the status line of a terminal there when one is due.
#pragma once

#include <atomic>
#include <chrono>
#include <csignal>

#include "progress.h"

struct search_clock {
    std::chrono::steady_clock::time_point start;
    double limit = 60;  // seconds from the start
    bool fake = false;
    double fake_now = 0;   // seconds shown by the fake clock
    double fake_step = 0;  // seconds that every reading adds
    // Set by a signal handler when the user asks the search to stop; may be null.
    const volatile std::sig_atomic_t* stop = nullptr;
    // Set by another thread of the search when this thread's work is moot or the
    // search is over; may be null.
    const std::atomic<bool>* halt = nullptr;
    int readings = 0;  // of the fake clock, for a test
    // The status line redrawn at the clock's readings with what `status` holds, a
    // few times a second; none when null. The search keeps `status` up to date.
    progress_line* progress = nullptr;
    search_status* status = nullptr;
    double redraw_at = 0;  // the seconds of the next redraw
};

// A clock that starts now: call it once the input has been read, so that the
// limit is the search's own.
search_clock real_clock(double limit);
search_clock fake_clock(double limit, double step);

// Seconds since the start.
double elapsed_seconds(search_clock& clock);

// A copy of the clock for a part of the search: one that ends after `share` of
// the time left, or after `seconds` more (never past the clock's own limit).
search_clock share_of(search_clock& clock, double share);
search_clock seconds_of(search_clock& clock, double seconds);
// A fake clock's readings on a copy count on the clock too, once the part is done.
void catch_up(search_clock& clock, const search_clock& part);

inline bool stop_requested(const search_clock& clock)
{
    return (clock.stop != nullptr && *clock.stop != 0) ||
           (clock.halt != nullptr && clock.halt->load(std::memory_order_relaxed));
}

// Draws the status line with the clock's status, `seconds` into the search.
void redraw_status(search_clock& clock, double seconds);

// Has the clock redraw the status line with what `status` holds, a few times a
// second from the start, when the line is on; a line that is off takes nothing.
void watch_status(search_clock& clock, progress_line& line, search_status& status);

// Redraws the status line when a redraw is due at `seconds` into the search.
inline void redraw_when_due(search_clock& clock, double seconds)
{
    if (clock.progress != nullptr && seconds >= clock.redraw_at)
        redraw_status(clock, seconds);
}

// True once the limit is reached or a stop is requested.
inline bool time_is_up(search_clock& clock)
{
    if (stop_requested(clock))
        return true;
    const double seconds = elapsed_seconds(clock);
    redraw_when_due(clock, seconds);
    return seconds >= clock.limit;
}
