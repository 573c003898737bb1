// The local search of the levels: swaps of two numbers of one group that beat
// the score level after level, to a table that no single swap improves, then
// kicks of a few random swaps from the best, each followed by the swaps again.
// Pins stay where they are and the moves within their limit. The draws come
// from a fixed seed and the kicks are counted, not timed, so that the same
// input makes the same table unless the clock stops it first.
#pragma once

#include <cstdint>

#include "common/clock.h"
#include "pairopt/levelled/level_report.h"
#include "pairopt/levelled/levelled_problem.h"

struct swap_limits {
    std::int64_t kicks = 5000;
    std::uint64_t seed = 1;
    level_scores goal;  // a score that nothing beats: the kicks end once it is reached
};

// Improves `units` (complete, honouring the pins and the limit) in place and
// returns its score; each better table found after a kick is reported.
level_scores improve_by_swaps(const levelled_problem& p, unit_table& units, const level_reporter& r,
                              const swap_limits& limits = {});
