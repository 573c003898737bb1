// The hunt for a numbering within a round cap by swaps.
#include <gtest/gtest.h>

#include <string>

#include "pairopt/heuristics/hunt.h"
#include "tests/pairopt_fields.h"

TEST(PairoptHunt, FindsANumberingWithinAReachableCapAndNoneBelowTheBest)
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

TEST(PairoptHunt, KeepsEveryNumberingValidAndFindsOneWithinNearlyEveryCapThatHasOne)
{
    // Small fields of every kind (pairs meeting twice, or at a table against
    // themselves, among them), at every round of their tables. The hunt moves
    // only pairs that meet a compatriot after the cap, so it can miss a cap that
    // a numbering fits under: seed 157 (seven pairs in groups 1-3 and 4-7,
    // countries of 2 + 1 and 1 + 2 and a one-pair country, best 4/17) has one at
    // round 4 that it never reaches, whatever its trials. What it returns is
    // always a numbering, within the cap exactly when it says so; it finds one
    // within all but one in two hundred of the caps that have one (all but
    // that one of the 1297 here).
    int reachable = 0;  // caps at or above the best round, by enumeration
    int found = 0;
    for (unsigned seed = 0; seed < 300; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const score best = best_by_enumeration(p);
        for (int cap : meeting_rounds(p)) {
            search_clock clock = fake_clock(1e9, 0);
            owner_table owner = fill_in_order(p);
            const bool within = hunt_within_cap(p, owner, cap, 20000, seed, clock);
            ASSERT_TRUE(valid_numbering(p, owner)) << "cap " << cap;
            EXPECT_EQ(within, numbering_score(p, owner).round <= cap) << "cap " << cap;
            if (cap >= best.round) {
                ++reachable;
                found += within ? 1 : 0;
            }
        }
    }
    EXPECT_GT(reachable, 1000);
    EXPECT_LE(reachable - found, reachable / 200);
}
