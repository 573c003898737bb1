// Improves a numbering by swapping the numbers of two pairs of one group, as long
// as a swap lowers the score (round first, then sum).
#pragma once

#include "problem.h"
#include "search_clock.h"

// Swaps until no swap of two pairs of one group lowers the score, or time is up;
// returns the score reached.
round_sum improve_by_swaps(const numbering_problem& p, owner_table& owner, search_clock& clock);
