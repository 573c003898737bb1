// The improvements of a numbering by swaps within a group and by dealing two
// countries' numbers anew.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <utility>
#include <vector>

#include "pairopt/heuristics/local_search.h"
#include "tests/pairopt_fields.h"

// Holds each search to an independent measure of its result. A test builds a numbering problem
// from a schedule text and seeded random countries, fills an owner table in order, and lets a
// search change that table in place and return the score it claims. The claim is compared with
// numbering_score on the final table and, where the field is small enough, with the best of all
// numberings by enumeration. A fake clock takes the place of real time, so a search runs either
// unhindered or up to a chosen number of clock readings.
TEST(PairoptLocalSearch, EndsWhereNoSwapWithinAGroupLowersTheScore)
{
    for (unsigned seed = 0; seed < 20; ++seed) {
        random_generator rng = seeded_generator(seed);
        schedule s;
        const bool two = seed % 2 == 0;
        read_schedule_text(two ? two_group_text(8) : round_robin_text(16), s);
        const std::vector<int> groups = two ? std::vector<int>{8, 8} : std::vector<int>{16};
        const numbering_problem p = make_problem(s, random_countries(groups, {4, 3, 3, 2}, rng));
        owner_table owner = fill_in_order(p);
        const score start = numbering_score(p, owner);
        // With a step of 0 the clock stands still, so the limit is not reached and the search ends
        // by its own rule.
        search_clock clock = fake_clock(1e9, 0);
        const score reached = improve_by_swaps(p, owner, clock);
        ASSERT_TRUE(valid_numbering(p, owner));
        EXPECT_EQ(reached, numbering_score(p, owner));
        // An equal score is allowed here, since the filled table may already be one that no swap
        // improves.
        EXPECT_FALSE(score_beats(start, reached));
        for (int a = 1; a <= p.npairs; ++a)
            for (int b = a + 1; b <= p.npairs; ++b) {
                if (p.group_of[static_cast<std::size_t>(a)] !=
                    p.group_of[static_cast<std::size_t>(b)])
                    continue;
                // The swap is undone after scoring, so that each couple is tried from the
                // numbering the search ended on and not from one already altered.
                std::swap(owner[static_cast<std::size_t>(a)], owner[static_cast<std::size_t>(b)]);
                EXPECT_FALSE(score_beats(numbering_score(p, owner), reached)) << a << " " << b;
                std::swap(owner[static_cast<std::size_t>(a)], owner[static_cast<std::size_t>(b)]);
            }
    }
}

TEST(PairoptLocalSearch, DealingTwoCountriesAnewFindsTheirBest)
{
    // With two countries and no one-pair country, dealing the two countries'
    // numbers out anew tries every numbering there is.
    for (unsigned seed = 0; seed < 12; ++seed) {
        random_generator rng = seeded_generator(seed);
        schedule s;
        const bool two = seed % 2 == 0;
        read_schedule_text(two ? two_group_text(5) : round_robin_text(10), s);
        const std::vector<int> groups = two ? std::vector<int>{5, 5} : std::vector<int>{10};
        // The draw is 0 to 6, so the sizes run from 2 and 8 to 8 and 2, and neither country has a
        // single pair.
        const int first = 2 + draw_below(rng, 7);
        const numbering_problem p =
            make_problem(s, random_countries(groups, {first, 10 - first}, rng));
        owner_table owner = fill_in_order(p);
        search_clock clock = fake_clock(1e9, 0);
        const score reached = improve_by_pairs(p, owner, clock);
        ASSERT_TRUE(valid_numbering(p, owner));
        EXPECT_EQ(reached, numbering_score(p, owner));
        EXPECT_EQ(reached, best_by_enumeration(p)) << "seed " << seed;
    }
}

TEST(PairoptLocalSearch, DealingCutShortByTheClockStillLeavesAValidNumbering)
{
    // Two countries of nine in a round robin of twenty have 48620 ways to deal
    // their numbers; the clock runs out a few hundred ways in, and the best way
    // found by then is dealt.
    schedule s;
    read_schedule_text(round_robin_text(20), s);
    random_generator rng = seeded_generator(5);
    const numbering_problem p = make_problem(s, random_countries({20}, {9, 9, 2}, rng));
    owner_table owner = fill_in_order(p);
    const score start = numbering_score(p, owner);
    // Here each reading moves the clock on by 1, so the limit of 2.5 is passed after a few
    // readings.
    search_clock clock = fake_clock(2.5, 1);
    const score reached = improve_by_pairs(p, owner, clock);
    ASSERT_TRUE(valid_numbering(p, owner));
    EXPECT_EQ(reached, numbering_score(p, owner));
    EXPECT_FALSE(score_beats(start, reached));
    EXPECT_TRUE(time_is_up(clock));
}

TEST(PairoptLocalSearch, ACutSearchGoesOnWhereItStoppedAndEndsAsAnUncutOne)
{
    // The search in slices of a few clock readings, each going on from its walk,
    // must settle on the numbering of one search that is never cut.
    int cuts = 0;
    for (unsigned seed = 0; seed < 12; ++seed) {
        schedule s;
        const numbering_problem p = cut_walk_field(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        owner_table whole = fill_in_order(p);
        search_clock endless = fake_clock(1e9, 0);
        improve_numbering(p, whole, endless);

        owner_table sliced = fill_in_order(p);
        search_clock clock = fake_clock(0, 1);
        // The walk and the sliced table outlive the loop together: the next slice needs both to go
        // on from where the last one stopped.
        local_walk walk;
        // The bound on slices turns a walk that never settles into a failed expectation below
        // instead of an endless loop.
        for (int slices = 0; !walk.settled && slices < 100000; ++slices, ++cuts) {
            // The limit is set anew from the current fake time, 3 to 6 ahead by seed: at time 10,
            // seed 6 gets a limit of 15.
            clock.limit = clock.fake_now + 3 + seed % 4;
            improve_numbering(p, sliced, walk, clock);
        }
        // The last slice settled and was not cut, so five slices count as four cuts.
        --cuts;
        EXPECT_TRUE(walk.settled);
        EXPECT_EQ(sliced, whole);
    }
    // Guards the test itself: with few cuts, equal tables would say little about resuming.
    EXPECT_GT(cuts, 100);
}

TEST(PairoptLocalSearch, APerturbationKeepsEveryCountryInItsGroupsAndFollowsItsSeed)
{
    schedule s;
    read_schedule_text(two_group_text(10), s);
    random_generator rng = seeded_generator(3);
    const numbering_problem p = make_problem(s, random_countries({10, 10}, {5, 4, 3, 3, 2}, rng));
    const owner_table start = fill_in_order(p);
    EXPECT_EQ(perturb_numbering(p, start, 7, 0), start);
    for (const int strength : {1, 5, 40}) {
        SCOPED_TRACE("strength " + std::to_string(strength));
        const owner_table once = perturb_numbering(p, start, 7, strength);
        EXPECT_TRUE(valid_numbering(p, once));
        EXPECT_EQ(perturb_numbering(p, start, 7, strength), once);
        // Counts the places where the two tables differ: 1 2 3 4 against 1 3 2 4 gives 0 + 1 + 1 +
        // 0 = 2.
        const auto moved = std::inner_product(start.begin(), start.end(), once.begin(), 0,
                                              std::plus<>(), std::not_equal_to<>());
        // One swap changes at most two places, so strength 5 may change at most 10.
        EXPECT_LE(moved, 2 * strength);
    }
    EXPECT_NE(perturb_numbering(p, start, 7, 40), start);
    EXPECT_NE(perturb_numbering(p, start, 7, 40), perturb_numbering(p, start, 8, 40));
}

TEST(PairoptLocalSearch, TheWalkReachesTheBestRoundOnEverySmallField)
{
    // Swaps alone stop short of the best round on some of these fields.
    for (unsigned seed = 0; seed < 100; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        owner_table owner = fill_in_order(p);
        search_clock clock = fake_clock(1e9, 0);
        const score reached = improve_numbering(p, owner, clock);
        ASSERT_TRUE(valid_numbering(p, owner));
        EXPECT_EQ(reached, numbering_score(p, owner));
        // Only the round is held to the optimum; the sum may still be higher than the best one.
        EXPECT_EQ(reached.round, best_by_enumeration(p).round);
    }
}
