// The search of two levels where the second is nested in the first: every value
// of the second (a club) lies within one value of the first (a country), so a
// club's cost depends only on the numbers its country holds. Each country's set
// then carries the cheapest deal of its numbers to its clubs (core/parts.h), and
// the cheapest numbering under the country's optimal round, with every club
// within a club cap, is the best at both levels under that club cap. The club
// caps are climbed from the clubs' bound: the first that holds a numbering of
// the countries' optimal sum gives the clubs' round, and its least sum their sum,
// both proven.
#pragma once

#include <vector>

#include "common/clock.h"
#include "common/score.h"
#include "pairopt/core/problem.h"
#include "pairopt/core/search_limits.h"

struct nested_request {
    // The countries', whose pins may include those of `pinned_part`; no limit of
    // moves binds.
    const numbering_problem* problem = nullptr;
    // Per country of the problem, per club of two or more pairs in it: pairs per
    // group, in part_order; and the numbers pinned to a club (country_parts).
    std::vector<std::vector<std::vector<int>>> parts;
    std::vector<int> pinned_part;
    score outer;       // the countries' proven optimum
    score inner_from;  // the clubs' bound: no numbering has a club round below it
    score inner_best;  // the clubs' score of the best numbering known
    const search_limits* limits = nullptr;
};

struct nested_outcome {
    bool proven = false;  // the clubs' optimum is known: `bound`
    score bound;          // no numbering best at the countries has a lower clubs' score
    // A numbering that beats inner_best, or the proven optimum's (which may
    // score as inner_best does):
    bool found = false;
    score found_score;      // its clubs' score,
    owner_table numbering;  // per number, its country,
    std::vector<int> part;  // per number, the index of its club within the country, or -1
};

nested_outcome search_nested(const nested_request& request, search_clock& clock);
