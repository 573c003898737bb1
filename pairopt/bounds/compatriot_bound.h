// Lower bounds from the compatriots that must meet. On each class's latest round,
// for one pass over the meeting table: a pair plays one opponent a round, so a
// pair that must meet m of its compatriots meets them in m distinct rounds, the
// last no earlier than the m-th round of the table. In a round robin a country of
// k pairs thus needs round k - 1. And on the round of the whole numbering: pair
// numbers of which every two meet after a round must all go to different
// countries, so more of them than there are owners for them put two compatriots
// together after that round.
#pragma once

#include <vector>

#include "pairopt/core/problem.h"

// Per group, per group: whether every pair of the first meets every other pair of
// the second (of itself, for the same group).
std::vector<std::vector<bool>> groups_that_meet(const numbering_problem& p);

// Per class, the round below which no set of its numbers can lie; rounds holds 0
// and every round of the table, ascending (meeting_rounds).
std::vector<int> compatriot_rounds(const numbering_problem& p, const std::vector<int>& rounds);

// The round below which no numbering can lie, by sets of numbers that every two
// meet late, found greedily: 0 when none is found. rounds as for
// compatriot_rounds.
int crowded_round(const numbering_problem& p, const std::vector<int>& rounds);
