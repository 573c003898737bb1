// Improves a numbering by swapping the numbers of two pairs of one group, as long
// as a swap lowers the score (round first, then sum).
#pragma once

#include "common/clock.h"
#include "problem.h"

// Swaps until no swap of two pairs of one group lowers the score, or time is up;
// returns the score reached.
score improve_by_swaps(const numbering_problem& p, owner_table& owner, search_clock& clock);

// Takes two countries at a time and deals their numbers out between them anew in
// the best way (each country keeping its count in every group), as long as that
// lowers the score; pairs of countries with too many ways to deal are left out.
// Returns the score reached.
score improve_by_pairs(const numbering_problem& p, owner_table& owner, search_clock& clock);

// Swaps and deals by pairs, in turn, until neither lowers the score.
score improve_numbering(const numbering_problem& p, owner_table& owner, search_clock& clock);
