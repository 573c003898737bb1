// The run of pairopt between reading and writing: the incumbent from the greedy
// tries of the numbering program, improved by swaps, then the exact search; the
// numbering it ends with goes to the roster's best numbering.
#pragma once

#include "roster.h"
#include "schedule.h"
#include "common/clock.h"
#include "search_report.h"
#include "solver.h"

// Tries of the greedy construction, with a fixed seed, before the exact search:
// ten times the square of the number of pairs, at most this many.
constexpr std::int64_t most_greedy_tries = 2000;

solver_result optimal_numbering(const schedule& s, roster& r, search_clock& clock,
                                report_stream& report);
