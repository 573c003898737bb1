// The exact search as a whole: a lower bound from every country alone and from
// crowded numbers, local search on the start, then the round cap raised from that
// bound until some numbering fits under it; at that round, the lowest sum. With
// several jobs, a descent of caps from the best round and restarts of the local
// search run beside it. It starts from a given numbering and never ends worse.
// Its parts: the climb (climb.h) with the steps of a two-group movement
// (two_group_steps.h), the threads beside it (threads.h: descent.h, restarts.h)
// and the tie rule (tie_rule.h); every cap is decided by pairopt/cap/decide_cap.h.
#pragma once

#include <vector>

#include "common/clock.h"
#include "common/report.h"
#include "pairopt/core/problem.h"
#include "pairopt/core/search_limits.h"

struct solver_result {
    owner_table best;
    score best_score;
    score bound;                 // no numbering scores below it
    bool optimal = false;        // best_score == bound, proven
    double proof_seconds = 0;    // when optimal: the time at which it was proven
    bool limited = false;        // some cap's sets or memo ran out of room (search_report.h)
    bool out_of_memory = false;  // an allocation failed: the search stopped on its best so far
};

// Searches from the numbering start (complete and valid) and writes every report
// line: the bound, the start's score at once, every better numbering of the local
// search and then of the exact search, every raised bound, and the verdict. A reader that follows
// the search as it runs (the page) passes `shown`, which takes the numbering of every Score line,
// in the order of the lines, just before the line is written. With `kept`, the owners of an
// earlier numbering kept as the director gave them (before make_problem settled them for the
// search), the verdict says how many of its pairs moved (search_report.h kept_clause).
solver_result solve_numbering(const numbering_problem& p, const owner_table& start,
                              search_clock& clock, report_stream& report,
                              const search_limits& limits = {},
                              std::vector<owner_table>* shown = nullptr,
                              const owner_table* kept = nullptr);
