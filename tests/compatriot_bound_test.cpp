// The bound on a country's latest round from the compatriots its pairs must meet,
// and on the round of a numbering from crowded numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pairopt/bounds/compatriot_bound.h"
#include "tests/pairopt_fields.h"

namespace {

// The bound of the problem's one class of two or more pairs.
int bound_of(const std::string& text, const std::vector<int>& country)
{
    schedule s;
    read_schedule_text(text, s);
    const numbering_problem p = problem_of(s, {country});
    const std::vector<int> least = compatriot_rounds(p, meeting_rounds(p));
    EXPECT_EQ(least.size(), 1U);
    return least.empty() ? -1 : least[0];
}

}  // namespace

TEST(CompatriotBound, CountsTheCompatriotsThatAPairMustMeet)
{
    // A round robin meets every pair with every other in rounds 1..n-1; of two
    // groups, each pair meets every pair of the other group and none of its own.
    struct {
        std::string text;
        std::vector<int> country;
        int least;
    } cases[] = {
        {round_robin_text(10), {5}, 4},  {round_robin_text(10), {2}, 1},
        {round_robin_text(10), {10}, 9}, {two_group_text(5), {2, 1}, 2},
        {two_group_text(5), {1, 1}, 1},  {two_group_text(5), {2, 0}, 0},
        {two_group_text(5), {0, 5}, 0},  {two_group_text(5), {3, 4}, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bound_of(c.text, c.country), c.least)
            << c.country.size() << " groups, " << c.country[0] << " pairs in the first";
}

TEST(CompatriotBound, CrowdedNumbersBoundTheRoundOfARoundRobinAtItsBest)
{
    // In the round robin of n pairs, pair n meets pair x in round x, and two pairs
    // below n of one parity in the mean of their numbers: the pairs of one parity
    // above round r, and pair n, all meet after round r, so they need a country
    // each. With c countries and no one-pair country, the round is thus at least
    // the least r above which no more than c of them (pair n among them) are
    // left. These are the best rounds, found in `make bench` and in the race.
    struct {
        std::vector<int> countries;
        int pairs;
        int round;
    } cases[] = {
        {{5, 5, 5, 5}, 20, 13},           {std::vector<int>(10, 4), 40, 21},
        {std::vector<int>(8, 5), 40, 25}, {std::vector<int>(5, 8), 40, 31},
        {std::vector<int>(8, 8), 64, 49}, {std::vector<int>(16, 5), 80, 49},
    };
    for (const auto& c : cases) {
        schedule s;
        read_schedule_text(round_robin_text(c.pairs), s);
        random_generator rng = seeded_generator(1);
        const numbering_problem p = problem_of(s, random_countries({c.pairs}, c.countries, rng));
        EXPECT_EQ(crowded_round(p, meeting_rounds(p)), c.round) << c.pairs << " pairs";
    }
}

TEST(CompatriotBound, CrowdedNumbersNeverBoundAboveTheBestRound)
{
    for (unsigned seed = 0; seed < 200; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        EXPECT_LE(crowded_round(p, meeting_rounds(p)), best_by_enumeration(p).round)
            << "seed " << seed;
    }
}
