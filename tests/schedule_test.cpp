/*
 * Checks the reading of a schedule: rounds, meetings per round, the number of groups and their
 * sizes, then two pair numbers for each meeting, round after round. The result is a table that
 * gives the round in which two pairs meet. Most tests read a short text and compare that table,
 * while others look at refusals or at where the input is left for the roster behind it.
 */
#include "pairseat/schedule.h"

#include <gtest/gtest.h>

#include <string>

#include "common/subr.h"
#include "tests/fatal_matcher.h"

namespace {

// One group of four pairs, a complete round robin in three rounds of two tables.
const char* const example = "3\n2\n1\n4\n1 4 2 3 \n2 4 3 1 \n3 4 1 2 \n";

schedule read_text(const std::string& text)
{
    schedule s;
    input in = input_from_text(text);
    read_schedule(in, s);
    return s;
}

// Every cell of the meeting table, row after row.
std::string cells(const schedule& s)
{
    // A 0 stands for two pairs that do not meet; a schedule without pairs gives an empty text.
    std::string all;
    for (int a = 1; a <= s.npairs; ++a)
        for (int b = 1; b <= s.npairs; ++b)
            all += std::to_string(play_in_round(s, a, b)) + (b == s.npairs ? "\n" : " ");
    return all;
}

void expect_failure(const std::string& text, const std::string& message)
{
    schedule s;
    input in = input_from_text(text);
    EXPECT_FATAL(read_schedule(in, s), message);
}

}  // namespace

// The first row follows from the example's lines: pair 1 meets 4 in round 1, 3 in round 2 and 2 in
// round 3, hence "0 3 2 1".
TEST(Schedule, FillsTheMeetingTableSymmetrically)
{
    schedule s = read_text(example);
    EXPECT_EQ(s.info.rounds, 3);
    EXPECT_EQ(s.info.meetings, 2);
    EXPECT_EQ(s.info.ngroups, 1);
    EXPECT_EQ(s.info.groupsize, std::vector<int>{4});
    EXPECT_EQ(s.npairs, 4);
    EXPECT_EQ(cells(s), "0 3 2 1\n"
                        "3 0 1 2\n"
                        "2 1 0 3\n"
                        "1 2 3 0\n");
}

TEST(Schedule, IgnoresTheLayoutOfWhiteSpace)
{
    const std::string table = cells(read_text(example));
    EXPECT_EQ(cells(read_text("3 2 1 4 1 4 2 3 2 4 3 1 3 4 1 2")), table);
    EXPECT_EQ(cells(read_text("\n\n3\n\n2\t1\r\n4\n\n1\n4\n2\n3\n\n2 4 3\n1 3 4\v1\f2\n")), table);
    EXPECT_EQ(cells(read_text("+3 +2 +1 +4 1 4 2 3 2 4 3 1 3 4 1 2")), table);
}

TEST(Schedule, KeepsTheLatestRoundAndSelfMeetings)
{
    // Pairs 1 and 2 meet in rounds 1 and 3, and the later round replaces the earlier one although
    // it names them the other way round. Pair 3 meeting itself in round 2 fills a cell of the
    // diagonal.
    schedule s = read_text("3 1 1 3  1 2  3 3  2 1");
    EXPECT_EQ(play_in_round(s, 1, 2), 3);
    EXPECT_EQ(play_in_round(s, 2, 1), 3);
    EXPECT_EQ(play_in_round(s, 3, 3), 2);
    EXPECT_EQ(play_in_round(s, 1, 3), 0);
}

TEST(Schedule, TwoGroupsOwnConsecutiveNumbers)
{
    // The groups hold the numbers 1 to 2, none, and 3 to 5, so the empty one uses up no number.
    // Pairs of different groups may meet, as 1 and 5 do.
    schedule s = read_text("1 2 3 2 0 3  1 5 2 4");
    EXPECT_EQ(s.info.groupsize, (std::vector<int>{2, 0, 3}));
    EXPECT_EQ(s.npairs, 5);
    EXPECT_EQ(play_in_round(s, 5, 1), 1);
}

TEST(Schedule, LeavesTheInputAtTheFirstRosterLine)
{
    // White space before the roster is skipped even when there are no rounds or no meetings, where
    // the last number read is a group size.
    for (const std::string& text : {std::string(example) + "\n\n  Ann,Bob,1,NO\n",
                                    std::string("0\n2\n1\n4\n\n Ann,Bob,1,NO\n"),
                                    std::string("2\n0\n1\n4\n \n\nAnn,Bob,1,NO\n")}) {
        schedule s;
        input in = input_from_text(text);
        read_schedule(in, s);
        EXPECT_EQ(peek_byte(in), 'A') << text;
    }
    // Surplus numbers on the last round line stay for the roster.
    schedule s;
    input in = input_from_text("1 1 1 2 1 2 7 8\n");
    read_schedule(in, s);
    EXPECT_EQ(peek_byte(in), '7');
}

TEST(Schedule, RefusesMalformedInput)
{
    struct {
        std::string text, message;
    } cases[] = {
        {"", "read_number"},
        {"3 2 1", "read_number"},
        {"3 2 1 4 1 4 2 3 2 4 3 1 3 4 1", "read_number"},
        {"3 2 1 4 1 x", "read_number"},
        {"3 2 1 4 0 1", "pair number in meeting data(0) should be between 1 and 4"},
        {"3 2 1 4 1 5", "pair number in meeting data(5) should be between 1 and 4"},
        // The first number of a meeting is checked before the second is read.
        {"3 2 1 4 5 x", "pair number in meeting data(5) should be between 1 and 4"},
        // Without groups the value after the group count is already a pair number.
        {"1 1 0 1 2", "pair number in meeting data(1) should be between 1 and 0"},
        {"1 1 2 0 0 1 2", "pair number in meeting data(1) should be between 1 and 0"},
        {"1 1 2 3 -1 1 2", "group size(-1) should be between 0 and 2147483647"},
        {"1 1 2 2147483647 1", "group sizes add up to more than 2147483647 pairs"},
        // Headers that announce more than the input holds end with the input.
        {"1 1 2000000000 5 5", "read_number"},
        {"1 1 1 2000000000", "read_number"},
    };
    // The order of the checks shows in the messages. A size of 2147483647 is allowed by itself,
    // and only the 1 after it takes the sum too far. A header with two billion groups or pairs and
    // nothing behind it must fail for want of numbers, not of memory.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expect_failure(c.text, c.message);
    }
}

TEST(Schedule, RefusesAMeetingTableThatCannotBeHad)
{
    // This number of pairs is still within the limit on group sizes, but its square, about 4.6e18
    // cells, is not to be had. Without meetings to read, the table is the first thing that can
    // fail.
    expect_failure("0 0 1 2147483647", "meeting table of 2147483647 pairs does not fit in memory");
    expect_failure("1 1 1 2000000000 1 2",
                   "meeting table of 2000000000 pairs does not fit in memory");
}

TEST(Schedule, ToleratesSchedulesWithoutMeetings)
{
    struct {
        const char* text;
        int rounds, npairs;
    } cases[] = {{"0 0 0", 0, 0}, {"-5 -2 -1", -5, 0}, {"0 3 2 0 0", 0, 0}, {"4 0 1 3", 4, 3}};
    // Negative counts act as none: no group is read and no meeting, yet the rounds keep the -5 of
    // the text. With a group of 3 and no meetings the table exists and holds only zeros.
    for (const auto& c : cases) {
        schedule s = read_text(c.text);
        EXPECT_EQ(s.info.rounds, c.rounds) << c.text;
        EXPECT_EQ(s.npairs, c.npairs) << c.text;
        EXPECT_EQ(cells(s), c.npairs == 0 ? "" : "0 0 0\n0 0 0\n0 0 0\n") << c.text;
    }
}
