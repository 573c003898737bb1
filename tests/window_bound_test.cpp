// The bound of the windows of a two-group movement, against the least sum of
// every cap by enumeration on small fields, against the pass on larger ones, and
// on fields made to crowd its tables or to outgrow its room.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pairopt/two_groups/table_pass.h"
#include "pairopt/two_groups/window_bound.h"
#include "tests/two_group_fields.h"

namespace {

// Every cap of 90 small fields: the bound never exceeds the least sum within the
// cap (and so gives the whole sum only where no numbering is within it); it
// reaches the least sum at many caps, and proves many caps empty.
TEST(WindowBound, NeverExceedsTheLeastSumOnSmallMovements)
{
    int covered = 0;
    int reached = 0;
    int emptied = 0;
    random_generator rng = seeded_generator(11);
    for (int trial = 0; trial < 90; ++trial) {
        schedule s;
        const numbering_problem p = random_two_groups(4 + trial % 4, 5, rng, s);
        const table_rotation t = find_table_rotation(p);
        const std::map<int, std::int64_t> least = least_sum_per_cap(p);
        for (const int cap : meeting_rounds(p)) {
            const std::string where =
                "field " + std::to_string(trial) + ", cap " + std::to_string(cap);
            search_clock clock = fake_clock(60, 0);
            const bool held = least.count(cap) != 0;
            const std::int64_t target = held ? least.at(cap) : 1000;
            const std::int64_t bound = window_bound(p, t, cap, target, window_limits{200}, clock);
            if (bound == no_window_bound)
                continue;
            ++covered;
            if (held) {
                EXPECT_LE(bound, least.at(cap)) << where;
                reached += bound == least.at(cap) ? 1 : 0;
            } else {
                emptied += bound == most_sum_value ? 1 : 0;
            }
        }
    }
    EXPECT_GT(covered, 200);
    EXPECT_GT(reached, 100);
    EXPECT_GT(emptied, 80);
}

// On fields too large to enumerate, against the least sums that the pass finds:
// tables enough for windows to wrap round and to lie far from the first table.
TEST(WindowBound, StaysBelowThePassOnLargerMovements)
{
    int checked = 0;
    each_random_movement(
        5, 8, 9, 4, 6,
        [&](const numbering_problem& p, const table_rotation& t, const std::string& field) {
            for (const int cap : meeting_rounds(p)) {
                search_clock clock = fake_clock(60, 0);
                const pass_answer a =
                    pass_cap(p, t, cap, std::int64_t{1} << 40, {100000, 2}, clock);
                if (a.verdict != pass_verdict::found)
                    continue;
                const std::int64_t bound = window_bound(
                    p, t, cap, a.least_sum, window_limits{300, std::size_t{256} << 20, 2}, clock);
                if (bound == no_window_bound)
                    continue;
                ++checked;
                EXPECT_LE(bound, a.least_sum) << field << ", cap " << cap;
            }
        });
    EXPECT_GT(checked, 10);
}

// Two groups of 6, countries of 2 + 3, 2 + 2 and 1 + 1 at round 3: the cheapest
// windows alone cost 10, but they cannot all lie where they would; the
// multipliers price the tables that they crowd and find the least sum, 18.
TEST(WindowBound, PricesTheCrowdedTables)
{
    schedule s;
    const numbering_problem p = two_groups(6, {{2, 3}, {1, 1}, {2, 2}}, s);
    const table_rotation t = find_table_rotation(p);
    ASSERT_EQ(least_sum_per_cap(p).at(3), 18);
    search_clock clock = fake_clock(60, 0);
    EXPECT_EQ(window_bound(p, t, 3, 18, window_limits{1}, clock), 10);
    EXPECT_EQ(window_bound(p, t, 3, 18, window_limits{200}, clock), 18);
    // No window of the country of 2 + 3 within round 2.
    EXPECT_EQ(window_bound(p, t, 2, 18, window_limits{200}, clock), most_sum_value);
}

// Two groups of 300 at round 150 would keep counts of every window at every table
// far beyond the room: the bound leaves the cap alone instead of running out of
// memory, and takes it once the room suffices.
TEST(WindowBound, LeavesAFieldTooLargeForItsRoom)
{
    schedule s;
    const numbering_problem p = two_groups(301, {{120, 30}, {30, 120}}, s);
    const table_rotation t = find_table_rotation(p);
    search_clock clock = fake_clock(60, 0);
    EXPECT_EQ(window_bound(p, t, 150, 50000, window_limits{5}, clock), no_window_bound);
    const numbering_problem small = two_groups(31, {{12, 3}, {3, 12}}, s);
    EXPECT_NE(window_bound(small, find_table_rotation(small), 15, 500, window_limits{5}, clock),
              no_window_bound);
}

}  // namespace
