// What every thread of one search reads and none changes: the problem and its
// rounds, the least round of every class, the symmetries of the schedule, the
// limits of the work, and where the threads meet. The climb and each helper
// thread hold a copy.
#pragma once

#include <vector>

#include "pairopt/cap/decide_cap.h"
#include "pairopt/core/movement.h"
#include "pairopt/core/problem.h"
#include "pairopt/core/search_limits.h"
#include "pairopt/driver/thread_board.h"
#include "pairopt/incumbent/incumbent.h"

struct search_facts {
    const numbering_problem* problem = nullptr;
    std::vector<int> rounds;   // meeting_rounds
    std::vector<int> least;    // per class: a round below which it has no set
    bool least_whole = false;  // `least` is the whole bisection from the start, not cut by time
    bool symmetric = false;    // the rotation within groups keeps every meeting round
    table_rotation tables;     // the two-group movement, when the schedule is one
    search_limits limits;
    incumbent* shared = nullptr;
    thread_board* board = nullptr;
};

// A request to decide the cap on these facts; the caller says what it asks of it.
inline cap_request request_at(const search_facts& f, int cap)
{
    cap_request rq;
    rq.problem = f.problem;
    rq.cap = cap;
    rq.least = &f.least;
    rq.limits = &f.limits;
    rq.symmetric = f.symmetric;
    return rq;
}
