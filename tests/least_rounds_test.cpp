// The least round of every class alone, against every set of numbers of a small
// field, and the least sums and start bounds that those rounds give, against
// every numbering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pairopt/bounds/compatriot_bound.h"
#include "pairopt/bounds/least_rounds.h"
#include "tests/every_set.h"
#include "tests/pairopt_fields.h"

namespace {

// Per class, the least latest round of any set of numbers of its make-up.
std::vector<int> least_by_enumeration(const numbering_problem& p)
{
    const std::vector<int> rounds = meeting_rounds(p);
    std::vector<int> least;
    for (const country_class& k : p.classes) {
        int best = rounds.back();
        for (const std::vector<int>& set : every_set(p, k.need, rounds.back()))
            best = std::min(best, latest_round(*p.sched, set));
        least.push_back(best);
    }
    return least;
}

}  // namespace

TEST(LeastRounds, AreTheLeastLatestRoundOfAnySetOfTheClassOnSmallFields)
{
    for (unsigned seed = 0; seed < 300; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        search_clock clock = fake_clock(1e9, 0);
        EXPECT_EQ(least_rounds(p, meeting_rounds(p), clock), least_by_enumeration(p))
            << "seed " << seed;
    }
}

TEST(LeastRounds, StartAtTheCompatriotsOrAtTheRoundsGivenWhenTheSetSearchGivesUp)
{
    // A country of 12 pairs in the round robin of 40 needs round 21 (see the next
    // test); with a single step the set search answers nothing, and the least
    // round stays where it starts: the 11 compatriots each pair must meet, or the
    // higher round given as already proven.
    schedule s;
    read_schedule_text(round_robin_text(40), s);
    const numbering_problem p = problem_of(s, {{12}, {12}, {12}});
    const std::vector<int> rounds = meeting_rounds(p);
    search_clock clock = fake_clock(1e9, 0);
    search_limits one_step;
    one_step.bound_steps = 1;
    struct {
        const search_limits limits;
        std::vector<int> from;
        int least;
    } cases[] = {
        {one_step, {}, 11},
        {one_step, {15}, 15},
        {{}, {}, 21},
        {{}, {15}, 21},
    };
    for (const auto& c : cases)
        EXPECT_EQ(least_rounds(p, rounds, clock, c.limits, c.from), std::vector<int>{c.least})
            << "steps " << c.limits.bound_steps << ", from " << (c.from.empty() ? 0 : c.from[0]);
}

TEST(LeastRounds, OfLargeCountriesComeWithinFewSteps)
{
    // Of two groups of n, stationary s meets moving m in a round set by s - m
    // (modulo n), one difference never: moving numbers spanning u places leave
    // the stationary ones a window of R - u + 1 places under cap R, so a pairs in
    // one group and b in the other need round a + b - 1. In a round robin of n,
    // pairs x and y below n meet in the round r with 2r = x + y (modulo n - 1), so
    // k pairs need round 2k - 3. A pair that must meet m compatriots, the bound
    // the search falls back on, says far less.
    struct {
        std::string text;
        std::vector<int> country;
        int least;
        int fallback;
    } cases[] = {
        {two_group_text(100), {26, 19}, 44, 0}, {two_group_text(100), {9, 8}, 16, 0},
        {two_group_text(100), {3, 40}, 42, 0},  {round_robin_text(40), {12}, 21, 11},
        {round_robin_text(400), {10}, 17, 9},
    };
    for (const auto& c : cases) {
        schedule s;
        read_schedule_text(c.text, s);
        const numbering_problem p = problem_of(s, {c.country});
        const std::vector<int> rounds = meeting_rounds(p);
        search_clock clock = fake_clock(1e9, 0);
        search_limits limits;
        limits.bound_steps = 20000;
        EXPECT_EQ(least_rounds(p, rounds, clock, limits), std::vector<int>{c.least})
            << s.npairs << " pairs, " << c.country[0] << " in the first group";
        EXPECT_EQ(compatriot_rounds(p, rounds), std::vector<int>{c.fallback});
    }
}

TEST(LeastRounds, SumsAddTheCheapestRiseToTheRoundOfTheNumbering)
{
    // Two countries of 3 pairs (one class) and one of 2, at least rounds 2 and 4:
    // 2 * 4 + 16 without a rise; a numbering of round 5 has some country there,
    // the country of 2 at the least cost (25 - 16 against 25 - 4).
    schedule s;
    read_schedule_text(round_robin_text(10), s);
    const numbering_problem p = problem_of(s, {{3}, {2}, {3}, {1}, {1}});
    ASSERT_EQ(p.classes.size(), 2U);
    ASSERT_EQ(p.classes[0].need, std::vector<int>{3});
    const std::vector<int> least = {2, 4};
    EXPECT_EQ(least_sum(p, least), 24);
    struct {
        int round;
        std::int64_t sum;
    } cases[] = {{0, 24}, {2, 24}, {4, 24}, {5, 33}, {9, 24 + 81 - 16}};
    for (const auto& c : cases)
        EXPECT_EQ(least_sum_at(p, least, c.round), c.sum) << "round " << c.round;
    EXPECT_EQ(class_bound(p, least), (score{4, 24}));
}

TEST(LeastRounds, StartBoundNeverBeatsTheBestNumberingOfASmallField)
{
    for (unsigned seed = 0; seed < 300; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        const std::vector<int> rounds = meeting_rounds(p);
        search_clock clock = fake_clock(1e9, 0);
        const std::vector<int> least = least_rounds(p, rounds, clock);
        // Per round, the least sum of a numbering whose round it is.
        std::vector<std::int64_t> at_round(at(rounds.back()) + 1, most_sum_value);
        score_every_numbering(p, [&](score found) {
            std::int64_t& sum = at_round[at(static_cast<int>(found.round))];
            sum = std::min(sum, found.sum);
        });
        for (int r = 0; r <= rounds.back(); ++r)
            if (at_round[at(r)] != most_sum_value) {
                EXPECT_LE(least_sum_at(p, least, r), at_round[at(r)])
                    << "seed " << seed << ", round " << r;
            }
        const score best = best_by_enumeration(p);
        EXPECT_FALSE(score_beats(best, start_bound(p, least, rounds))) << "seed " << seed;
        EXPECT_FALSE(score_beats(best, class_bound(p, least))) << "seed " << seed;
    }
}
