// What the threads of one search tell each other beside the best numbering and
// the bound (pairopt/incumbent/incumbent.h): the caps under search that a better
// numbering or bound makes moot, the climb's pass along the tables that holds
// the restarts, the end of the climb, whether some cap ran out of room, and
// whether threads could not start or memory ran out.
#pragma once

#include <atomic>
#include <condition_variable>
#include <vector>

#include "common/clock.h"
#include "pairopt/incumbent/incumbent.h"

struct thread_board {
    // Fixed before the threads start; the incumbent halts those made moot.
    std::vector<cap_watch*> watches;
    // Some cap search ran out of room for its sets or its memo and made do with less.
    std::atomic<bool> limited{false};
    int jobs = 1;  // the threads asked for (search_limits.h)
    // Some thread of the search could not be started: the others did its work.
    std::atomic<bool> short_of_threads{false};
    // An allocation failed in some thread: the search stops on the best so far.
    std::atomic<bool> out_of_memory{false};
    // The climb passes along the tables with its jobs, since the second in
    // pass_since: the restarts wait meanwhile (restarts.h says how long).
    std::atomic<bool> passing{false};
    std::atomic<double> pass_since{0};
    // The climb from the bound is over: wakes the thread that waits for it, under
    // the incumbent's lock, which guards the status line that thread redraws.
    std::condition_variable changed;
};

// Halts a thread whose clock reads the watch's flag, unless the search is over:
// then the flag stays. True when the thread may go on with another cap.
bool resume_after_moot(cap_watch& watch, const std::atomic<bool>& over, search_clock& clock);
