#include "pairopt/driver/thread_board.h"

bool resume_after_moot(cap_watch& watch, const std::atomic<bool>& over, search_clock& clock)
{
    if (!watch.halt || over)
        return false;
    watch.halt = false;
    // The end of the search may have come while the flag was cleared.
    if (over) {
        watch.halt = true;
        return false;
    }
    return !time_is_up(clock);
}
