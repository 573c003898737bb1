// The geometry of a two-group movement: which schedules are one, the rounds by
// the difference of two pairs' places, the pairs that meet no compatriot, and
// the run of differences that a round cap allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pairopt/core/movement.h"
#include "tests/two_group_fields.h"

namespace {

TEST(Movement, TakesOnlyTwoGroupMovements)
{
    schedule s;
    read_schedule_text(round_robin_text(8), s);
    EXPECT_EQ(find_table_rotation(make_problem(s, {{3}, {2}})).tables, 0);

    std::string text = two_group_text(5);
    // Round 1 swaps two moving pairs: the rounds no longer follow the tables.
    const std::size_t first = text.find("1 6 2 7");
    ASSERT_NE(first, std::string::npos);
    text.replace(first, 7, "1 7 2 6");
    read_schedule_text(text, s);
    EXPECT_EQ(find_table_rotation(make_problem(s, {{2, 1}, {1, 2}})).tables, 0);

    read_schedule_text(two_group_text(5), s);
    const table_rotation odd = find_table_rotation(make_problem(s, {{2, 1}, {1, 2}}));
    ASSERT_EQ(odd.tables, 5);
    EXPECT_EQ(odd.round_at, (std::vector<int>{1, 2, 3, 4, 5}));
    // On 6 tables pair 1 meets 7, 12, 11, 9 and 8 in rounds 1 to 5, and never 10,
    // three tables on.
    read_schedule_text(two_group_text(6), s);
    const table_rotation even = find_table_rotation(make_problem(s, {{2, 1}, {1, 2}}));
    ASSERT_EQ(even.tables, 6);
    EXPECT_EQ(even.round_at, (std::vector<int>{1, 2, 3, 0, 4, 5}));
}

// Countries with pairs in one group only count with the one-pair countries:
// the country of 2 + 0 and the one number left in the stationary group, the
// country of 0 + 3 and the one left in the moving group.
TEST(Movement, CountsThePairsThatMeetNoCompatriot)
{
    schedule s;
    const numbering_problem p = two_groups(7, {{2, 0}, {0, 3}, {1, 1}, {3, 2}}, s);
    const free_pair_counts free = free_pairs_of(p);
    EXPECT_EQ(free.stationary, 3);
    EXPECT_EQ(free.moving, 4);
}

struct run_case {
    std::vector<int> rounds;  // per difference
    int cap;
    bool found;
    int d0 = 0;
    int span = 0;
    int never = -1;
    std::vector<std::int64_t> cost = {};
};

TEST(Movement, FindsTheRunOfDifferencesThatACapAllows)
{
    const std::vector<run_case> cases = {
        {{1, 2, 3, 4, 5}, 2, true, 0, 2, -1, {1, 4}},
        {{1, 2, 3, 0, 4, 5}, 1, true, 0, 1, 3, {1}},
        {{1, 2, 3, 0, 4, 5}, 3, true, 0, 3, 3, {1, 4, 9}},
        // The run starts where the earliest round lies, and wraps past the last table.
        {{4, 5, 0, 1, 2, 3}, 3, true, 3, 3, 5, {1, 4, 9}},
        {{2, 3, 0, 5, 1}, 3, true, 4, 3, 3, {1, 4, 9}},
        // Every difference meets: no run starts.
        {{1, 2, 3, 4, 5}, 5, false},
        // A difference that never meets splits the meetings within the cap.
        {{1, 2, 3, 0, 4, 5}, 4, false},
        // The rounds fall along the run.
        {{1, 2, 3, 0, 4, 5}, 5, false},
        {{2, 1, 3, 0, 5}, 3, false},
        // Two differences never meet.
        {{1, 2, 0, 0, 3}, 2, false},
    };
    for (const run_case& c : cases) {
        const table_rotation t{static_cast<int>(c.rounds.size()), c.rounds};
        meeting_run run;
        const std::string where =
            ::testing::PrintToString(c.rounds) + " at " + std::to_string(c.cap);
        ASSERT_EQ(find_meeting_run(t, c.cap, run), c.found) << where;
        if (!c.found)
            continue;
        EXPECT_EQ(run.d0, c.d0) << where;
        EXPECT_EQ(run.span, c.span) << where;
        EXPECT_EQ(run.never, c.never) << where;
        EXPECT_EQ(run.cost, c.cost) << where;
    }
}

}  // namespace
