// The threads that run beside the exact search from the bound upward, when
// there are jobs to spare: a descent through the caps from the best round down,
// which finds a numbering of a lower round long before the climb from the bound
// reaches it (or proves the caps below the best empty from above), and randomized
// restarts of the local search from the shared best. All of them post to the one
// incumbent and stop once the search is over.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <thread>
#include <vector>

#include "common/clock.h"
#include "pairopt/core/problem.h"
#include "pairopt/core/search_limits.h"
#include "pairopt/driver/incumbent.h"

// What a helper thread reads, and its own clock (the search's start and limit,
// halted by its watch or by the end of the search).
struct helper {
    const numbering_problem* problem = nullptr;
    const std::vector<int>* rounds = nullptr;  // meeting_rounds
    std::vector<int> least;                    // per class, a round below which it has no set
    bool symmetric = false;                    // the rotation within groups keeps every meeting
    search_limits limits;
    incumbent* shared = nullptr;
    search_clock clock;
    cap_watch watch;                          // the descent's cap
    const std::atomic<bool>* over = nullptr;  // the search is over
    std::exception_ptr failure;               // what ended the thread, when it did not return
    std::uint64_t seed = 0;                   // of a restart's perturbations
    bool waits_for_pass = true;  // held while the climb passes, not only at the pass's start
};

struct portfolio {
    std::atomic<bool> over{false};
    std::deque<helper> helpers;  // helpers[0] descends, the rest restart
    std::vector<std::thread> threads;
};

// How many of the jobs restart the local search: all but the climb from the
// bound and the descent.
int restart_jobs(int jobs);

// The threads of the climb's pass along the tables and bound of the windows.
// They hold the restarts, but the first of them only for the pass's first
// seconds: a pass that runs long, and may then run out of room, does not leave
// the best standing while it runs, and a short one, as most are, has every core.
int jobs_for_pass(int jobs);

// Starts the descent and restart_jobs(jobs) restarts on the incumbent, the
// descent's watch registered there first; `base` is the helpers' common part, its
// clock a copy of the search's.
void start_portfolio(portfolio& pf, const helper& base, int jobs);
// Ends every helper thread and waits for it; what ended one of them by throwing
// (memory that ran out, say) is thrown again here.
void stop_portfolio(portfolio& pf);

// Halts a thread whose clock reads the watch's flag, unless the search is over:
// then the flag stays. True when the thread may go on with another cap.
bool resume_after_moot(cap_watch& watch, const std::atomic<bool>& over, search_clock& clock);
