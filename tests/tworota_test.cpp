#include "generators/tworota.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/subr.h"
#include "pairseat/schedule.h"
#include "tests/schedule_texts.h"

namespace {

// The moving pair that stationary pair j never meets when the group size is even.
int missed_partner(int n, int j) { return j <= n / 2 ? n + j + n / 2 : n + j - n / 2; }

// Checks the schedule of two groups of n pairs: the header, every pair number once
// in every round, stationary pair j at table j, meetings only across the groups,
// no couple twice, and exactly the couples that the group size leaves out.
void check_two_groups(int n)
{
    SCOPED_TRACE("group size " + std::to_string(n));
    const std::string text = two_group_text(n);
    const int rounds = n % 2 == 0 ? n - 1 : n;
    std::istringstream lines(text);
    std::string line;
    for (int header : {rounds, n, 2, n, n}) {
        std::getline(lines, line);
        ASSERT_EQ(line, std::to_string(header));
    }
    for (int i = 1; i <= rounds; ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        ASSERT_EQ(line.back(), ' ');
        std::vector<bool> seen(static_cast<std::size_t>(2 * n + 1), false);
        std::istringstream numbers(line);
        int a, b, table = 0;
        while (numbers >> a >> b) {
            ++table;
            ASSERT_EQ(a, table) << "round " << i;
            ASSERT_TRUE(b > n && b <= 2 * n) << "round " << i << " table " << table;
            ASSERT_FALSE(seen[static_cast<std::size_t>(b)]) << "round " << i;
            seen[static_cast<std::size_t>(b)] = true;
        }
        ASSERT_EQ(table, n);
    }
    ASSERT_FALSE(std::getline(lines, line));

    schedule s;
    input in = input_from_text(text);
    read_schedule(in, s);
    ASSERT_EQ(s.npairs, 2 * n);
    ASSERT_EQ(s.info.groupsize, (std::vector<int>{n, n}));
    for (int a = 1; a <= 2 * n; ++a)
        for (int b = 1; b <= 2 * n; ++b) {
            const bool across = (a <= n) != (b <= n);
            const int j = a <= n ? a : b, moving = a <= n ? b : a;
            const bool missed = n % 2 == 0 && across && moving == missed_partner(n, j);
            ASSERT_EQ(play_in_round(s, a, b) != 0, across && !missed) << a << " and " << b;
        }
}

}  // namespace

TEST(Tworota, EveryPairOnceARoundAndOnlyMeetingsAcross)
{
    for (int n = 4; n <= 100; ++n)
        check_two_groups(n);
}

TEST(Tworota, MovingPairsAdvanceTwoTablesIntoTheSkipRound)
{
    // Moving pair n + 1 stands at table i in round i up to round n / 2, and two tables
    // further on from the skip round n / 2 + 1 to the end.
    const int n = 100;
    schedule s;
    input in = input_from_text(two_group_text(n));
    read_schedule(in, s);
    EXPECT_EQ(s.info.rounds, 99);
    for (int i = 1; i <= 99; ++i) {
        const int table = i <= 50 ? i : i + 1;
        EXPECT_EQ(play_in_round(s, table, n + 1), i) << "round " << i;
    }
}
