// The run of pairopt with separation levels (--separate LIST): pairs kept apart
// by their country, and then by a club, a family, a team (roster tags), in order
// of priority. The score is one score per level, compared level after level;
// the search finds the numbering that is best at the first level, then at the
// next within the first's best, and so on, and proves it.
//
// With the one level country it is optimal_numbering exactly. With one other
// level, that level's values take the countries' part in the same search. With
// more levels, the first level's search, and each later level's search alone
// for its bound, come first; the levels' own search (pairopt/levelled/) then
// looks for a numbering that beats the best so far at some level, and proves it
// when it has looked everywhere.
#pragma once

#include <string>
#include <vector>

#include "common/clock.h"
#include "common/report.h"
#include "pairopt/core/search_limits.h"
#include "pairopt/levelled/levelled_problem.h"
#include "pairopt/roster_problem.h"
#include "pairseat/levels.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"

// What a search followed as it runs (the page) takes of every Score line: the
// numbering behind it, as the owners of a search of one level (solver.h) or as
// the units of a search of several (pairopt/roster_levels.h).
struct levelled_shown {
    std::vector<owner_table> owners;
    std::vector<unit_table> units;
};

struct levelled_result {
    level_scores best;     // of the numbering written, one score per level
    level_scores bound;    // per level: no numbering best at the levels before scores below it
    int proven = 0;        // the levels, from the first, whose best is proven
    bool optimal = false;  // every level proven
    double proof_seconds = 0;
};

// The whole search on a schedule and the roster read after it, with the levels
// of parse_levels (default_levels() for today's countries alone). The numbering
// it ends with is the roster's best numbering; the report gets every line. With
// more than one level, the lines give every level's score (levels_text), and
// `shown`, when set, the numbering behind every Score line.
levelled_result levelled_numbering(const schedule& s, roster& r,
                                   const std::vector<std::string>& levels, search_clock& clock,
                                   report_stream& report, const search_limits& limits = {},
                                   const kept_numbers& kept = {}, levelled_shown* shown = nullptr);
