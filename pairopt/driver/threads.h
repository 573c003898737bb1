// The threads of a search of several jobs: the climb from the bound in a thread
// of its own, the descent and the restarts beside it (descent.h, restarts.h),
// and the caller's thread, which waits for the climb, redraws the status line and
// passes an interrupt on. Every helper thread reads a copy of the search's facts
// and runs on a copy of its clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <thread>
#include <vector>

#include "common/clock.h"
#include "pairopt/driver/climb.h"
#include "pairopt/driver/search_facts.h"

// What a helper thread reads, and its own clock (the search's start and limit,
// halted by its watch or by the end of the search).
struct helper {
    search_facts facts;
    search_clock clock;
    cap_watch watch;                    // the descent's cap
    std::atomic<bool>* over = nullptr;  // the search is over
    std::exception_ptr failure;         // what ended the thread, when it did not return
    std::uint64_t seed = 0;             // of a restart's perturbations
    int restart = -1;                   // which restart, from 0; -1 for the descent
};

struct helper_threads {
    std::atomic<bool> over{false};
    std::deque<helper> helpers;  // helpers[0] descends, the rest restart
    std::vector<std::thread> threads;
};

// Starts the descent and restart_jobs(jobs) restarts on the facts, the descent's
// watch registered on the board first; `clock` is the search's. Those that
// cannot be started are left out, and the board says so.
void start_helpers(helper_threads& threads, const search_facts& facts, const search_clock& clock,
                   int jobs);
// Ends every helper thread and waits for it; what ended one of them by throwing
// is thrown again here, but for memory that ran out: that stops the whole search
// on its best numbering, and the board says so.
void stop_helpers(helper_threads& threads);

// The climb of the caps with the descent and the restarts beside it, each in a
// thread of its own, while this thread waits for the climb; the climb starts
// with settle_start(`cut`). When the climb's thread cannot start, the climb runs
// in this one.
void solve_in_threads(climb_state& st, bool cut, int jobs);
