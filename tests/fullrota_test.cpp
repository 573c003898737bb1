#include "generators/fullrota.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/subr.h"
#include "pairseat/schedule.h"
#include "tests/fatal_matcher.h"
#include "tests/schedule_texts.h"

namespace {

// Checks the round robin of an even number of pairs: the layout of its lines, every
// pair once in every round, every two pairs meeting exactly once, and a meeting
// table that the schedule reader builds from it with the same rounds.
void check_round_robin(int pairs)
{
    SCOPED_TRACE("pairs " + std::to_string(pairs));
    const std::string text = round_robin_text(pairs);
    std::istringstream lines(text);
    std::string line;
    for (int header : {pairs - 1, pairs / 2, 1, pairs}) {
        std::getline(lines, line);
        ASSERT_EQ(line, std::to_string(header));
    }
    const auto n = static_cast<std::size_t>(pairs);
    std::vector<int> round_of(n * n, 0);
    int rounds = 0;
    while (std::getline(lines, line)) {
        ++rounds;
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), ' ');
        std::vector<bool> seen(n + 1, false);
        std::istringstream numbers(line);
        int a, b, tables = 0;
        while (numbers >> a >> b) {
            ++tables;
            ASSERT_TRUE(a >= 1 && a <= pairs && b >= 1 && b <= pairs && a != b);
            ASSERT_FALSE(seen[static_cast<std::size_t>(a)] || seen[static_cast<std::size_t>(b)]);
            seen[static_cast<std::size_t>(a)] = seen[static_cast<std::size_t>(b)] = true;
            int& cell =
                round_of[static_cast<std::size_t>(a - 1) * n + static_cast<std::size_t>(b - 1)];
            ASSERT_EQ(cell, 0) << a << " and " << b << " meet twice";
            cell = round_of[static_cast<std::size_t>(b - 1) * n + static_cast<std::size_t>(a - 1)] =
                rounds;
        }
        ASSERT_EQ(tables, pairs / 2);
    }
    ASSERT_EQ(rounds, pairs - 1);

    schedule s;
    input in = input_from_text(text);
    read_schedule(in, s);
    ASSERT_EQ(s.npairs, pairs);
    for (int a = 1; a <= pairs; ++a)
        for (int b = 1; b <= pairs; ++b) {
            int round =
                round_of[static_cast<std::size_t>(a - 1) * n + static_cast<std::size_t>(b - 1)];
            ASSERT_EQ(a == b, round == 0) << a << " and " << b;
            ASSERT_EQ(play_in_round(s, a, b), round) << a << " and " << b;
        }
}

}  // namespace

TEST(Fullrota, EveryPairMeetsEveryOtherExactlyOnce)
{
    for (int pairs = 2; pairs <= 200; pairs += 2)
        check_round_robin(pairs);
    for (int pairs : {1000, 1026})
        check_round_robin(pairs);
}

TEST(Fullrota, PairsMeetInTheRoundTheirNumbersGive)
{
    // Pair a meets the last pair in round a; a and b, both below it, in the round r
    // with a + b = 2r modulo pairs - 1.
    const int pairs = 12;
    schedule s;
    input in = input_from_text(round_robin_text(pairs));
    read_schedule(in, s);
    for (int a = 1; a < pairs; ++a) {
        EXPECT_EQ(play_in_round(s, a, pairs), a);
        for (int b = 1; b < pairs; ++b) {
            if (a == b)
                continue;
            EXPECT_EQ((a + b - 2 * play_in_round(s, a, b)) % (pairs - 1), 0) << a << ' ' << b;
        }
    }
}

TEST(Fullrota, BaseRoundHoldsOpposedNumbers)
{
    EXPECT_EQ(round_robin_base(8), (std::vector<int>{1, 8, 2, 7, 3, 6, 4, 5}));
    EXPECT_TRUE(round_robin_base(0).empty());
    EXPECT_TRUE(round_robin_base(-2147483648).empty());
}
