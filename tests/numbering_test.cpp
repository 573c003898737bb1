// One try of the randomized greedy numbering: where it places each pair, what it
// scores and where it stops.
#include "pairseat/numbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fatal_matcher.h"
#include "tests/numbering_fields.h"
#include "tests/schedule_texts.h"

namespace {

// One group of four pairs, a complete round robin in three rounds.
const std::string round_robin_4 = "3\n2\n1\n4\n1 4 2 3 \n2 4 3 1 \n3 4 1 2 \n";

score complete_try(field& f, std::uint64_t seed)
{
    numbering_state t;
    start_numbering(t, f.sched, f.pairs, seed);
    return numbering_try(t, no_limit);
}

// A schedule of `rounds` rounds over the groups, each round a random set of
// meetings between any two numbers (couples may meet again, a number may meet
// itself), so that latest rounds of every size and ties of every kind occur.
std::string random_schedule(const std::vector<int>& groups, int rounds, random_generator& random)
{
    int n = 0;
    for (int size : groups)
        n += size;
    const int meetings = 1 + random_below(random, n);
    std::string text = std::to_string(rounds) + " " + std::to_string(meetings) + " " +
                       std::to_string(groups.size());
    for (int size : groups)
        text += " " + std::to_string(size);
    text += "\n";
    for (int r = 0; r < rounds * meetings; ++r) {
        const int a = 1 + random_below(random, n);
        text += std::to_string(a) + " " + std::to_string(1 + random_below(random, n)) + "\n";
    }
    return text;
}

// A random schedule of `rounds` rounds over one to three groups of 1 to 30 pairs,
// and a roster for it.
std::string random_field_text(int rounds, random_generator& random)
{
    std::vector<int> groups(1 + static_cast<std::size_t>(random_below(random, 3)));
    int n = 0;
    for (int& size : groups) {
        size = 1 + random_below(random, 30);
        n += size;
    }
    return random_schedule(groups, rounds, random) + roster_lines(random_countries(n, random));
}

// The latest round in which number j meets a number that holds a compatriot of p.
std::int64_t direct_latest_round(const field& f, const std::vector<pair*>& numbering, int j,
                                 const pair& p)
{
    std::int64_t latest = 0;
    for (int k = 1; k <= f.pairs.totalpairs; ++k) {
        const pair* q = numbering[static_cast<std::size_t>(k)];
        if (q != nullptr && q->country == p.country)
            latest = std::max<std::int64_t>(latest, play_in_round(f.sched, j, k));
    }
    return latest;
}

// Makes one try step by step, as numbering_try does, and checks every placement
// against a direct reading: the pair took a free number of its range, and none of
// the free numbers of its range had a lower latest round against the compatriots
// already placed.
void check_greedy_try(field& f, std::uint64_t seed)
{
    numbering_state t;
    start_numbering(t, f.sched, f.pairs, seed);
    roster& r = f.pairs;
    begin_try(t);
    order_countries(t);
    std::vector<pair*> before(r.currentnumbering);
    for (int c = 0; c < r.ncountries; ++c) {
        order_pairs(t, *r.country_refs[c].country);
        const std::vector<pair*> order(t.pair_order, t.pair_order + t.n_pair_order);
        const std::int64_t latest = number_pairs(t, {}, no_limit);
        std::int64_t country_latest = 0;
        for (pair* p : order) {
            int held = 0;
            for (int k = 1; k <= r.totalpairs; ++k)
                if (r.currentnumbering[static_cast<std::size_t>(k)] == p)
                    held = k;
            ASSERT_GE(held, p->first);
            ASSERT_LE(held, p->last);
            ASSERT_EQ(before[static_cast<std::size_t>(held)], nullptr)
                << "number " << held << " was taken";
            const std::int64_t got = direct_latest_round(f, before, held, *p);
            for (int j = p->first; j <= p->last; ++j) {
                if (before[static_cast<std::size_t>(j)] == nullptr) {
                    ASSERT_LE(got, direct_latest_round(f, before, j, *p))
                        << "number " << j << " was better";
                }
            }
            country_latest = std::max(country_latest, got);
            before[static_cast<std::size_t>(held)] = p;
        }
        EXPECT_EQ(latest, country_latest);
        EXPECT_EQ(before, r.currentnumbering);
    }
}

}  // namespace

TEST(Numbering, TheSmallRoundRobinAlwaysGivesItsOneScore)
{
    struct {
        std::vector<int> countries;
        score expected;
    } cases[] = {
        // The second pair of the first country takes the number that meets the
        // first in round 1, which leaves two numbers that also meet in round 1.
        {{0, 0, 1, 1}, {1, 2}}, {{0, 1, 0, 1}, {1, 2}}, {{0, 0, 0, 0}, {3, 9}},
        {{0, 1, 2, 3}, {0, 0}}, {{0, 0, 0, 1}, {3, 9}},
    };
    for (const auto& c : cases) {
        auto f = read_field(round_robin_4 + roster_lines(c.countries));
        for (std::uint64_t seed = 1; seed <= 50; ++seed) {
            const score made = complete_try(*f, seed);
            ASSERT_EQ(made.round, c.expected.round) << "seed " << seed;
            ASSERT_EQ(made.sum, c.expected.sum) << "seed " << seed;
            expect_complete_numbering(*f, f->pairs.currentnumbering);
        }
    }
}

TEST(Numbering, EveryPlacementTakesALowestRoundFreeNumber)
{
    random_generator random = seeded_generator(7);
    for (int field_number = 0; field_number < 60; ++field_number) {
        // A few fields have more rounds than a narrow table holds.
        const int rounds = field_number % 20 == 19 ? 33000 + random_below(random, 100)
                                                   : 1 + random_below(random, 40);
        auto f = read_field(random_field_text(rounds, random));
        ASSERT_EQ(f->sched.narrow_meet != nullptr, rounds <= narrow_rounds);
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("field " + std::to_string(field_number) + " seed " + std::to_string(seed));
            check_greedy_try(*f, seed);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(Numbering, ATryScoresWhatItsNumberingScores)
{
    random_generator random = seeded_generator(11);
    for (int field_number = 0; field_number < 40; ++field_number) {
        const int half = 4 + field_number % 20;
        auto f = read_field(field_number % 2 == 0
                                ? random_field_text(1 + random_below(random, 60), random)
                                : two_group_text(half) +
                                      roster_lines(random_countries(2 * half, random)));
        numbering_state t;
        start_numbering(t, f->sched, f->pairs, static_cast<std::uint64_t>(field_number));
        for (int i = 0; i < 20; ++i) {
            const score made = numbering_try(t, no_limit);
            expect_complete_numbering(*f, f->pairs.currentnumbering);
            const score again = recomputed_score(*f, f->pairs.currentnumbering);
            ASSERT_EQ(made.round, again.round) << "field " << field_number;
            ASSERT_EQ(made.sum, again.sum) << "field " << field_number;
        }
    }
}

TEST(Numbering, ATryEndsAsSoonAsItCannotBeatTheLimit)
{
    // Three pairs of one country always meet up to round 3; the single pair of the
    // other country comes after it.
    auto f = read_field(round_robin_4 + roster_lines({0, 0, 0, 1}));
    numbering_state t;
    start_numbering(t, f->sched, f->pairs, 3);
    auto placed = [&f] {
        int count = 0;
        for (int k = 1; k <= 4; ++k)
            count += f->pairs.currentnumbering[static_cast<std::size_t>(k)] != nullptr;
        return count;
    };

    score made = numbering_try(t, {2, 1000});
    EXPECT_EQ(made.round, 3);
    EXPECT_FALSE(score_beats(made, {2, 1000}));
    EXPECT_LT(placed(), 4);

    made = numbering_try(t, {3, 1000});
    EXPECT_EQ(made.round, 3);
    EXPECT_EQ(made.sum, 9);
    EXPECT_EQ(placed(), 4);

    // A round equal to the limit's with a sum no lower cannot beat it either.
    made = numbering_try(t, {3, 9});
    EXPECT_FALSE(score_beats(made, {3, 9}));
    EXPECT_LT(placed(), 4);
}

TEST(Numbering, PlacesFiftyPairsOfACountryAndRefusesFiftyOne)
{
    auto fifty =
        read_field("0 0 1 51\n" + roster_lines(std::vector<int>(50, 0)) + roster_lines({1}));
    EXPECT_EQ(complete_try(*fifty, 1).round, 0);
    expect_complete_numbering(*fifty, fifty->pairs.currentnumbering);

    auto too_many =
        read_field("0 0 1 52\n" + roster_lines({1}) + roster_lines(std::vector<int>(51, 0)));
    EXPECT_FATAL(complete_try(*too_many, 1), "Too many pairs in a country");
}

TEST(Numbering, RefusesAPairWhoseRangeHasNoFreeNumber)
{
    // The roster reading never gives a group more pairs than numbers; a caller
    // that does is stopped.
    auto f = read_field("0 0 1 1\n" + roster_lines({0}));
    enter_pair(f->pairs, "Land 1", "East", "West", "1", 1, 1);
    EXPECT_FATAL(complete_try(*f, 1), "no place for pair in number_pars");
}

TEST(Numbering, LargerCountriesComeFirstWithSomeChanceBetweenNearSizes)
{
    // Countries of 6, 5, 4, and 3 pairs.
    std::vector<int> countries;
    for (int c = 0; c < 4; ++c)
        countries.insert(countries.end(), static_cast<std::size_t>(6 - c), c);
    auto f = read_field("0 0 1 18\n" + roster_lines(countries));
    numbering_state t;
    start_numbering(t, f->sched, f->pairs, 5);
    int five_before_six = 0;
    for (int i = 0; i < 2000; ++i) {
        order_countries(t);
        std::vector<int> sizes;
        for (int c = 0; c < 4; ++c)
            sizes.push_back(f->pairs.country_refs[c].country->npairs);
        ASSERT_EQ(sizes[2], 4);
        ASSERT_EQ(sizes[3], 3);
        five_before_six += sizes[0] == 5;
    }
    // (4000 + v) * 5 beats 4000 * 6 + ... only for the upper part of v.
    EXPECT_GT(five_before_six, 0);
    EXPECT_LT(five_before_six, 1000);
}

TEST(Numbering, CompatriotsThatNeverMeetScoreNothing)
{
    // Only 3 and 4 ever meet, in rounds 1 and 2: the two compatriots, placed
    // first, always find two numbers that never meet.
    auto f = read_field("2 1 1 4\n3 4\n3 4\n" + roster_lines({0, 0, 1, 2}));
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const score made = complete_try(*f, seed);
        EXPECT_EQ(made.round, 0);
        EXPECT_EQ(made.sum, 0);
    }
}
