// The geometry of a two-group movement: a stationary and a moving group in which
// the round of a meeting depends only on how many tables apart its two pairs
// started (odd or even tables). Under a round cap the meetings allowed are then
// those of a run of neighbouring differences, which the pass along the tables
// and the bound of the windows both stand on.
#pragma once

#include <cstdint>
#include <vector>

#include "pairopt/core/problem.h"

struct table_rotation {
    int tables = 0;  // pairs per group; 0 when the schedule is of another kind
    // Per difference d = (s - m) mod tables of the 0-based places of a stationary
    // pair s and a moving pair m: the round of their meeting, 0 when they never meet.
    std::vector<int> round_at;
};

table_rotation find_table_rotation(const numbering_problem& p);

// In such a movement no pair meets its own group, so the pairs of a country with
// pairs in one group only meet no compatriot, like those of one-pair countries:
// their count in each group.
struct free_pair_counts {
    int stationary = 0;
    int moving = 0;
};
free_pair_counts free_pairs_of(const numbering_problem& p);

// The meetings that a round cap allows in such a movement, as a run of
// differences: with the stationary places shifted by d0, a stationary and a
// moving pair may meet within the cap when their places differ by 0 .. span - 1.
struct meeting_run {
    int d0 = 0;
    int span = 0;
    int never = -1;                  // the shifted difference that never meets; -1 for none
    std::vector<std::int64_t> cost;  // per difference of the run: its round, squared
};

// The run of the cap; false when the cap allows no single run with rounds that
// never fall along it, or when more than one difference never meets.
bool find_meeting_run(const table_rotation& t, int cap, meeting_run& run);
