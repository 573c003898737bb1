// The exact search of the levels: numbers placed one at a time, pins first and
// then in order, each given a unit with a pair left in its group; a branch is
// cut when what it has placed, each value counted at no less than its least
// round, and each level at no less than its bound, cannot beat the best table
// level after level. Units that differ only in values of their own, of the same
// make-up, are interchangeable: the later one starts only after the earlier.
// Searched to the end, the best table is proven.
#pragma once

#include <cstdint>

#include "common/clock.h"
#include "pairopt/levelled/level_report.h"
#include "pairopt/levelled/levelled_problem.h"

struct level_search_result {
    bool exhausted = false;  // every branch searched: the best is proven
    std::int64_t nodes = 0;
};

// Searches for tables that beat `best` (complete, honouring the pins and the
// limit, of score best_scores) and keeps the best in both; `bound`, per level,
// a score that no numbering beats there, sharpens the cut. Each better table
// is reported.
level_search_result search_levels(const levelled_problem& p, unit_table& best,
                                  level_scores& best_scores, const level_scores& bound,
                                  const level_reporter& r);
