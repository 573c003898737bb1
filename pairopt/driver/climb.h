// The climb of the caps from the bound: the start numbering improved by local
// search, then every round cap from the bound upward decided in turn, on a
// two-group movement by its passes along the tables and bound of the windows
// first (two_group_steps.h), then by the one decision of a cap
// (pairopt/cap/decide_cap.h), until some numbering fits under the cap; at that
// round, the lowest sum.
#pragma once

#include <atomic>

#include "common/clock.h"
#include "pairopt/driver/search_facts.h"
#include "pairopt/driver/solver.h"

// What the climb knows between caps, and what it needs at every one.
struct climb_state {
    search_facts facts;
    search_clock* clock = nullptr;
    solver_result result;        // the shared best and bound, as last read
    owner_table tied;            // the pass's numbering of the sum it aimed at, for the tie rule
    cap_watch* watch = nullptr;  // the cap under search, when other threads run
    const std::atomic<bool>* over = nullptr;
};

enum class climb_step { solved, empty, timed_out };

// The best numbering and the bound as the other threads have left them.
void sync(climb_state& st);
// Offers a numbering as the best; reported when it is better.
void take_numbering(climb_state& st, const owner_table& owner);
// Raises the bound, never lowers it, and reports it when `tell`.
void raise_bound(climb_state& st, score bound, bool tell = true);

// Whether the search is proven: the best numbering reaches the bound.
bool proven(const solver_result& r);

// The start of the climb: the best numbering improved by local search, and the
// least rounds again with the whole time when the start had too little (`cut`).
void settle_start(climb_state& st, bool cut);
// The caps from the bound upward until one holds a numbering, then the lowest
// sum within it. A cap that another thread made moot is left for the next one.
void climb_caps(climb_state& st);
