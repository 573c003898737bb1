// What every search of one round cap needs besides its sets, whichever thread
// runs it: the largest sum within the cap, the sum the least rounds prove, and
// the options of a search that may fix the first set placed by symmetry.
#pragma once

#include <cstdint>
#include <vector>

#include "cap_search.h"
#include "cap_sets.h"
#include "problem.h"

// The highest sum of a numbering within the cap: every country at the cap.
std::int64_t most_sum(const numbering_problem& p, int cap);

// The lower bound of the sum: every country at least its own least round.
std::int64_t least_sum(const numbering_problem& p, const std::vector<int>& least);
// The same for a numbering whose round is `round`: some country has its latest
// meeting there, so the class that gets there cheapest adds its rise to the sum.
std::int64_t least_sum_at(const numbering_problem& p, const std::vector<int>& least, int round);

// The options of a search below best_sum; when the schedule's rotation keeps every
// meeting round (symmetric), the first set placed holds the first number of a group.
cap_search_options cap_options(const cap_sets& cs, std::int64_t best_sum, bool stop_at_first,
                               std::size_t memo_bytes, bool symmetric);

// The round of the table after `round`, or round itself when none comes after it.
int next_round(const std::vector<int>& rounds, int round);
// The round of the table before `round`, or -1 when none comes before it.
int round_below(const std::vector<int>& rounds, int round);
