// The hunt for a numbering within a round cap by swaps.
#include <gtest/gtest.h>

#include "pairopt/cap_heuristic.h"
#include "pairopt_fields.h"

TEST(PairoptCapHunt, FindsANumberingWithinAReachableCapAndNoneBelowTheBest)
{
    // Twenty pairs in a round robin, four countries of five: the best round is 13.
    schedule s;
    read_schedule_text(round_robin_text(20), s);
    const numbering_problem p = problem_of(s, {{5}, {5}, {5}, {5}});
    search_clock clock = fake_clock(1e9, 0);
    owner_table within = fill_in_order(p);
    ASSERT_TRUE(hunt_within_cap(p, within, 13, 2000000, 1, clock));
    EXPECT_TRUE(valid_numbering(p, within));
    EXPECT_EQ(numbering_score(p, within).round, 13);
    owner_table below = fill_in_order(p);
    EXPECT_FALSE(hunt_within_cap(p, below, 12, 200000, 1, clock));
    EXPECT_TRUE(valid_numbering(p, below));  // still a numbering, only not within the cap
}
