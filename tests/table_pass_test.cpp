// The pass along the tables of a two-group movement, against the score of every
// numbering on small fields; the pass over blocks, its beam and its shapes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pairopt/two_groups/table_pass.h"
#include "tests/two_group_fields.h"

namespace {

struct verdicts {
    int found = 0;
    int none = 0;
    int bound = 0;
};

// Every cap of the field checked against the enumeration: the pass finds the
// least sum with a numbering that scores it, proves a cap empty only when it is,
// and bounds the sum by no more than the least; one thread or three alike.
void check_field(const numbering_problem& p, const std::string& field, verdicts& seen)
{
    const table_rotation t = find_table_rotation(p);
    ASSERT_EQ(t.tables, p.groups[0].last) << field;
    const std::map<int, std::int64_t> least = least_sum_per_cap(p);
    for (const int cap : meeting_rounds(p)) {
        const std::string where = field + ", cap " + std::to_string(cap);
        const bool held = least.count(cap) != 0;
        search_clock clock = fake_clock(60, 0);
        const pass_answer a = pass_cap(p, t, cap, std::int64_t{1} << 40, {100000, 1}, clock);
        const pass_answer b = pass_cap(p, t, cap, std::int64_t{1} << 40, {100000, 3}, clock);
        EXPECT_EQ(a.verdict, b.verdict) << where;
        EXPECT_EQ(a.least_sum, b.least_sum) << where;
        EXPECT_EQ(a.numbering, b.numbering) << where;
        switch (a.verdict) {
        case pass_verdict::found:
            ++seen.found;
            ASSERT_TRUE(held) << where;
            EXPECT_EQ(a.least_sum, least.at(cap)) << where;
            EXPECT_TRUE(valid_numbering(p, a.numbering)) << where;
            EXPECT_EQ(numbering_score(p, a.numbering).sum, a.least_sum) << where;
            EXPECT_LE(numbering_score(p, a.numbering).round, cap) << where;
            break;
        case pass_verdict::none:
            ++seen.none;
            EXPECT_FALSE(held) << where;
            break;
        case pass_verdict::bound:
            ++seen.bound;
            if (held) {
                EXPECT_LE(a.least_sum, least.at(cap)) << where;
            }
            break;
        case pass_verdict::unknown: break;
        }
    }
}

TEST(TablePass, AgreesWithEveryNumberingOnSmallMovements)
{
    random_generator rng = seeded_generator(11);
    verdicts seen;
    for (int trial = 0; trial < 90; ++trial) {
        schedule s;
        const numbering_problem p = random_two_groups(4 + trial % 4, 5, rng, s);
        check_field(p, "field " + std::to_string(trial), seen);
    }
    // Where the pass answers, it answers exactly.
    EXPECT_GT(seen.found, 20);
    EXPECT_GT(seen.none, 20);
    EXPECT_EQ(seen.bound, 0);
}

// A country of one stationary pair and three moving ones in two groups of 8: at
// round 2 it needs the moving pair that its lone pair never meets, which only a
// ghost in its exact place gives.
TEST(TablePass, PlacesTheGhostWhereThePairsNeverMeet)
{
    schedule s;
    const numbering_problem p = two_groups(8, {{1, 3}}, s);
    const std::map<int, std::int64_t> least = least_sum_per_cap(p);
    const table_rotation t = find_table_rotation(p);
    search_clock clock = fake_clock(60, 0);
    const int cap = least.begin()->first;
    const pass_answer a = pass_cap(p, t, cap, std::int64_t{1} << 40, {100000, 1}, clock);
    ASSERT_EQ(a.verdict, pass_verdict::found);
    EXPECT_EQ(cap, 2);
    EXPECT_EQ(a.least_sum, least.begin()->second);
    EXPECT_EQ(numbering_score(p, a.numbering), (score{cap, a.least_sum}));
}

// The owners along a group's tables, leaving out the numbers that never meet a
// compatriot (a ghost and its partner), which blocks may place anywhere, and the
// pairs of countries with pairs in one group only.
std::vector<int> owners_along(const numbering_problem& p, const owner_table& owner, int first)
{
    const int n = p.groups[0].last;
    const int other = first == 1 ? n + 1 : 1;
    std::vector<int> line;
    for (int k = first; k < first + n; ++k) {
        const int c = owner[static_cast<std::size_t>(k)];
        if (c == single_owner || p.countries[static_cast<std::size_t>(c)][0] == 0 ||
            p.countries[static_cast<std::size_t>(c)][1] == 0)
            continue;
        bool meets = true;
        for (int j = other; j < other + n; ++j)
            meets = meets && !(owner[static_cast<std::size_t>(j)] == c &&
                               play_in_round(*p.sched, k, j) == 0);
        if (meets)
            line.push_back(c);
    }
    return line;
}

// The runs of the line, cyclically, counting only the owners that `keep` takes.
template <typename Keep>
int cyclic_runs(const std::vector<int>& line, Keep keep)
{
    std::vector<int> kept;
    for (const int c : line)
        if (keep(c))
            kept.push_back(c);
    int runs = 0;
    for (std::size_t i = 0; i < kept.size(); ++i)
        runs += kept[i] != kept[(i + kept.size() - 1) % kept.size()] ? 1 : 0;
    return runs;
}

// Whether the numbering is one of blocks: each country on consecutive stationary
// tables, cyclically, and in the moving group no two countries alternate (c, d,
// c, d), as a small one may sit within another's block.
bool holds_blocks(const numbering_problem& p, const owner_table& owner)
{
    const int n = p.groups[0].last;
    const std::vector<int> stationary = owners_along(p, owner, 1);
    const std::vector<int> moving = owners_along(p, owner, n + 1);
    for (int c = 0; c < static_cast<int>(p.countries.size()); ++c) {
        if (cyclic_runs(stationary, [&](int o) { return o == c; }) > 1)
            return false;
        for (int d = c + 1; d < static_cast<int>(p.countries.size()); ++d)
            if (cyclic_runs(moving, [&](int o) { return o == c || o == d; }) > 2)
                return false;
    }
    return true;
}

// The pass over blocks against the enumeration: what it finds is a numbering
// within the cap that scores what it says and never less than the least; a beam
// keeps some of the states, so it finds no less than the whole pass over blocks,
// and says that it left states out. The numbering is one of blocks; the shapes
// that blocks leave out sometimes cost less.
TEST(TablePass, BlocksFindNumberingsWithinTheCap)
{
    int found = 0;
    int dearer = 0;  // caps where blocks miss the least sum
    int narrowed = 0;
    each_random_movement(
        23, 60, 4, 4, 5,
        [&](const numbering_problem& p, const table_rotation& t, const std::string& field) {
            const std::map<int, std::int64_t> least = least_sum_per_cap(p);
            for (const int cap : meeting_rounds(p)) {
                const std::string where = field + ", cap " + std::to_string(cap);
                search_clock clock = fake_clock(60, 0);
                const pass_limits whole{100000, 2, pass_shapes::blocks};
                const pass_answer a = pass_cap(p, t, cap, std::int64_t{1} << 40, whole, clock);
                const pass_limits beam{100000, 2, pass_shapes::blocks, 3};
                const pass_answer b = pass_cap(p, t, cap, std::int64_t{1} << 40, beam, clock);
                EXPECT_FALSE(a.narrowed) << where;
                narrowed += b.narrowed ? 1 : 0;
                if (b.verdict == pass_verdict::found) {
                    ASSERT_EQ(a.verdict, pass_verdict::found) << where;
                    EXPECT_LE(a.least_sum, b.least_sum) << where;
                }
                if (a.verdict != pass_verdict::found)
                    continue;
                ++found;
                ASSERT_EQ(least.count(cap), 1U) << where;
                EXPECT_TRUE(valid_numbering(p, a.numbering)) << where;
                EXPECT_EQ(numbering_score(p, a.numbering).sum, a.least_sum) << where;
                EXPECT_LE(numbering_score(p, a.numbering).round, cap) << where;
                EXPECT_GE(a.least_sum, least.at(cap)) << where;
                EXPECT_TRUE(holds_blocks(p, a.numbering)) << where;
                dearer += a.least_sum > least.at(cap) ? 1 : 0;
            }
        });
    EXPECT_GT(found, 60);
    EXPECT_GT(dearer, 0);
    EXPECT_GT(narrowed, 0);
}

// Two groups of 16 to 23: where the whole pass covers the cap but runs out of
// room, blocks keep so few states that they find numberings in the same room at
// more than one in sixteen of those caps (5 of 60 here).
TEST(TablePass, BlocksKeepFewerStates)
{
    int crowded = 0;  // caps that the whole pass covers but has no room for
    int found = 0;
    each_random_movement(
        31, 10, 16, 8, 8,
        [&](const numbering_problem& p, const table_rotation& t, const std::string& field) {
            for (const int cap : meeting_rounds(p)) {
                const std::string where = field + ", cap " + std::to_string(cap);
                search_clock clock = fake_clock(60, 0);
                // Aimed below 1, a pass that covers the cap ends at once.
                const bool covered =
                    pass_cap(p, t, cap, 1, {3000, 1}, clock).verdict != pass_verdict::unknown;
                const std::int64_t all = std::int64_t{1} << 40;
                if (!covered ||
                    pass_cap(p, t, cap, all, {3000, 2}, clock).verdict != pass_verdict::unknown)
                    continue;
                ++crowded;
                const pass_answer b =
                    pass_cap(p, t, cap, all, {3000, 2, pass_shapes::blocks}, clock);
                if (b.verdict == pass_verdict::found) {
                    ++found;
                    EXPECT_EQ(numbering_score(p, b.numbering).sum, b.least_sum) << where;
                    EXPECT_LE(numbering_score(p, b.numbering).round, cap) << where;
                }
            }
        });
    EXPECT_GE(found, 3);
    EXPECT_GT(16 * found, crowded);
}

// Two groups of 9 in countries of 2 + 1, 4 + 2, 2 + 1 and 1 + 5 pairs at round 6:
// blocks side by side score 74 at best, and 69 with a country of 2 + 1 within
// the moving block of another.
TEST(TablePass, BlocksNestASmallCountryWithinAMovingBlock)
{
    schedule s;
    const numbering_problem p = two_groups(9, {{2, 1}, {4, 2}, {2, 1}, {1, 5}}, s);
    const table_rotation t = find_table_rotation(p);
    search_clock clock = fake_clock(60, 0);
    const pass_answer a =
        pass_cap(p, t, 6, std::int64_t{1} << 40, {100000, 1, pass_shapes::blocks}, clock);
    ASSERT_EQ(a.verdict, pass_verdict::found);
    EXPECT_EQ(numbering_score(p, a.numbering), (score{6, 69}));
    EXPECT_TRUE(holds_blocks(p, a.numbering));
}

// Two groups of 8 at round 1, a country of one pair in each group and one of two
// stationary pairs and a moving one: each must pair two numbers at the difference
// that never meets to score 1 in all. The whole pass leaves two such countries
// unknown; blocks find the 1.
TEST(TablePass, BlocksPairACountryOfTwoWhereItNeverMeets)
{
    schedule s;
    const numbering_problem p = two_groups(8, {{1, 1}, {2, 1}}, s);
    const table_rotation t = find_table_rotation(p);
    search_clock clock = fake_clock(60, 0);
    ASSERT_EQ(least_sum_per_cap(p).at(1), 1);
    const pass_answer a = pass_cap(p, t, 1, std::int64_t{1} << 40, {100000, 1}, clock);
    EXPECT_EQ(a.verdict, pass_verdict::unknown);
    const pass_answer b =
        pass_cap(p, t, 1, std::int64_t{1} << 40, {100000, 1, pass_shapes::blocks}, clock);
    ASSERT_EQ(b.verdict, pass_verdict::found);
    EXPECT_EQ(numbering_score(p, b.numbering), (score{1, 1}));
}

}  // namespace
