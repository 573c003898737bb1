// How one round cap is decided, the one way that the climb, the descent and the
// tie rule all take: the sets of the cap, their prices against the sum to beat,
// the hunt by swaps when it is asked for, and the exact search under the cap;
// with the least sum asked for, the prices are made again against the first
// numbering found and the search goes on below it. A request goes in, an outcome
// comes out.
#pragma once

#include <cstdint>
#include <vector>

#include "common/clock.h"
#include "pairopt/core/problem.h"
#include "pairopt/core/search_limits.h"
#include "pairopt/incumbent/incumbent.h"

struct cap_request {
    const numbering_problem* problem = nullptr;
    int cap = 0;
    const std::vector<int>* least = nullptr;  // per class, a round below which it has no set
    const search_limits* limits = nullptr;
    bool symmetric = false;               // the rotation within groups keeps every meeting round
    std::int64_t below = most_sum_value;  // a numbering must have a lower sum
    // The first prices get limits->thorough_prices, else quick_prices; prices made
    // again after a first numbering are always thorough.
    bool thorough = false;
    // The least sum below `below`; otherwise the first numbering found is enough.
    bool least_sum = false;
    // Swaps that the hunt (pairopt/heuristics/hunt.h) may weigh, from the shared
    // best, before the exact search; 0 for none. A cap with many numberings is
    // found by swaps far sooner than by the search, which is left to prove the caps
    // that have none.
    std::int64_t hunt_trials = 0;
    // The best numbering that the hunt starts from; with `posts`, also where every
    // numbering found goes as it is found, every bound that the sets and prices
    // prove is raised, whose best sum at the cap prunes the search, and whose status
    // line names the steps. Without `posts`, the search keeps what it finds to itself.
    incumbent* shared = nullptr;
    bool posts = false;
};

enum class cap_verdict {
    found,      // a numbering within the cap below `below`: the outcome's
    empty,      // none
    timed_out,  // the time ran out, or the search was halted, before it was known
};

struct cap_outcome {
    cap_verdict verdict = cap_verdict::empty;
    owner_table numbering;              // when found: the last one found, the best
    std::int64_t sum = most_sum_value;  // its sum
    bool hunted = false;                // the hunt found it, and it was then improved
    bool limited = false;               // sets walked for want of room, or the memo forgot
};

// Decides the cap as the request asks.
cap_outcome decide_cap(const cap_request& request, search_clock& clock);
