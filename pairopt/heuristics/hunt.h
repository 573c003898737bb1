// A quick hunt for a numbering within a round cap, before the exact search has
// to prove or find one: a tabu search over swaps of two pairs of one group that
// lower the number of compatriots meeting after the cap, a pair kept for a few
// steps from going back to a country it left. It counts its swaps, not seconds,
// so that the same input gives the same result.
#pragma once

#include <cstdint>

#include "common/clock.h"
#include "pairopt/core/problem.h"

// Looks for a numbering in which no two compatriots meet after the cap, starting
// from the given one, in at most `trials` swap evaluations; true when found, and
// owner is then that numbering. The seed fixes the random swaps.
bool hunt_within_cap(const numbering_problem& p, owner_table& owner, int cap, std::int64_t trials,
                     std::uint64_t seed, search_clock& clock);
