// The bound of every class alone: per class, the lowest round cap under which a
// country of its make-up has any set of numbers with the field to itself, found by
// bisection over the rounds of the table; and the least sums that those rounds
// give, the start of every bound on the sum.
#pragma once

#include <cstdint>
#include <vector>

#include "common/clock.h"
#include "common/score.h"
#include "pairopt/core/problem.h"
#include "pairopt/core/search_limits.h"

// Per class, the lowest round for which a country of that make-up has a set of
// numbers at all (within the rounds given, which must hold 0); lower when time
// runs out first. `from`, when given, holds per class a round below which every
// cap is already proven empty, so that the search starts there.
std::vector<int> least_rounds(const numbering_problem& p, const std::vector<int>& rounds,
                              search_clock& clock, const search_limits& limits = {},
                              const std::vector<int>& from = {});

// The lower bound of the sum: every country at least its own least round.
std::int64_t least_sum(const numbering_problem& p, const std::vector<int>& least);
// The same for a numbering whose round is `round`: some country has its latest
// meeting there, so the class that gets there cheapest adds its rise to the sum.
std::int64_t least_sum_at(const numbering_problem& p, const std::vector<int>& least, int round);

// The bound of every class alone: the highest least round, and the least sum.
score class_bound(const numbering_problem& p, const std::vector<int>& least);

// The bound at the start: every class alone, and the round that crowded numbers,
// which meet one another late and outnumber the countries that can hold them, force.
score start_bound(const numbering_problem& p, const std::vector<int>& least,
                  const std::vector<int>& rounds);
