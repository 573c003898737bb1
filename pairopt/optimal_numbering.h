// The run of pairopt between reading and writing: the incumbent from the greedy
// tries of the numbering program (fewer on a large field), then the exact
// search, which improves it by local search first; the numbering it ends with goes
// to the roster's best numbering.
#pragma once

#include "common/clock.h"
#include "common/report.h"
#include "pairopt/driver/solver.h"
#include "pairopt/roster_problem.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"

// The whole search on a schedule and the roster read after it: the greedy tries
// (with a fixed seed), then the exact search. The numbering it ends with is
// the roster's best numbering; the report gets every line, and `shown`, when set,
// the numbering behind every Score line (solver.h). With numbers kept from an
// earlier numbering, the search keeps them within the moves allowed, and the
// verdict says how many kept pairs moved.
solver_result optimal_numbering(const schedule& s, roster& r, search_clock& clock,
                                report_stream& report, const search_limits& limits = {},
                                std::vector<owner_table>* shown = nullptr,
                                const kept_numbers& kept = {});

// The exact search alone, from the roster's best numbering. With `level`, whose
// lines are the roster's pairs in reading order, the level's values take the
// countries' part.
solver_result search_from_start(const schedule& s, roster& r, search_clock& clock,
                                report_stream& report, const search_limits& limits = {},
                                std::vector<owner_table>* shown = nullptr,
                                const kept_numbers& kept = {}, const level_values* level = nullptr);

// The greedy tries of the numbering program, at most most_tries and fewer on a
// large field, with a fixed seed; the best goes to the roster's best numbering.
void greedy_start(const schedule& s, roster& r, std::int64_t most_tries, search_clock& clock);
