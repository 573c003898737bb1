/*
 * Checks the way of a roster from text to memory and back: lines become pairs with a number range
 * and a country, and a numbering of them is written out as lines again. The reading tests look at
 * field limits, refusals and the place where the input is left. The round trips need a fixed
 * order: read the pairs, set up the numbering, fill and save it, then write. Texts and output stay
 * in memory, so results are compared byte for byte.
 */
#include "pairseat/roster.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/subr.h"
#include "tests/fatal_matcher.h"

namespace {

// Reads the text as one group of `count` pairs and writes them back in reading
// order, as if pair k held pair number k.
std::string read_and_write(const std::string& text, int count,
                           roster_tails tails = roster_tails::dropped)
{
    roster r;
    input in = input_from_text(text);
    read_pairs(in, r, count, 1, count);
    init_numbering(r, count);
    // Pair numbers start at 1 and the vector of pairs at 0, so slot k points to element k - 1. The
    // slots point into r.pairs, which must not grow after this; save_numbering then makes this
    // numbering the roster's best.
    for (int k = 1; k <= count; ++k)
        r.currentnumbering[static_cast<std::size_t>(k)] = &r.pairs[static_cast<std::size_t>(k - 1)];
    save_numbering(r);
    // Static because an output is too large for a test's stack. It is therefore shared by all
    // calls and has to be opened afresh in each, or the text of an earlier case would precede this
    // one; the return hands out a copy.
    static output out;
    open_kept_output(out);
    output_numbering(r, out, tails);
    flush_output(out);
    return out.kept;
}

void expect_bad_roster(const std::string& text, const std::vector<int>& groups,
                       const std::string& message)
{
    roster r;
    input in = input_from_text(text);
    EXPECT_FATAL(read_roster(in, groups, r), message);
}

}  // namespace

// The id is read leniently: leading blanks and a sign are accepted, reading ends at the first
// character that is no digit, text without digits gives 0, and a value beyond the range of int
// becomes its nearest end.
TEST(Roster, WritesTheFieldsBackAsTheyStand)
{
    struct {
        std::string line, written;
    } cases[] = {
        {"Ann Olsen,Bo Lund,101,NOR\n", "Ann Olsen,Bo Lund,101,NOR\n"},
        // Blanks and tabs belong to the fields.
        {" Ann\t, Bo ,102, Great Britain \n", " Ann\t, Bo ,102, Great Britain \n"},
        // The id comes back as the plain number.
        {"a,b,007,X\n", "a,b,7,X\n"},
        {"a,b,none,X\n", "a,b,0,X\n"},
        {"a,b, 12z,X\n", "a,b,12,X\n"},
        {"a,b,+5,X\n", "a,b,5,X\n"},
        {"a,b,-0042,X\n", "a,b,-42,X\n"},
        {"a,b,99999999999,X\n", "a,b,2147483647,X\n"},
        {"a,b,-99999999999,X\n", "a,b,-2147483648,X\n"},
        // Fields after the country are dropped.
        {"a,b,1,X,fifth,sixth\n", "a,b,1,X\n"},
        // The last line of the input needs no line feed.
        {"a,b,1,X", "a,b,1,X\n"},
        // A carriage return before the line feed is line end; elsewhere it is text.
        {"a,b,1,X\r\n", "a,b,1,X\n"},
        {"a,b,1,X\r", "a,b,1,X\n"},
        {"a\r,b,1,X\rY\r\n", "a\r,b,1,X\rY\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(read_and_write(c.line, 1), c.written);
    }
}

TEST(Roster, KeepsTheFieldsAfterTheCountryForTheWriterThatWritesThemBack)
{
    struct {
        std::string line, tail, written;
    } cases[] = {
        {"a,b,007,X\n", "", "a,b,7,X\n"},
        {"a,b,007,X,number=3, club=A \r\n", ",number=3, club=A ", "a,b,7,X,number=3, club=A \n"},
        {"a,b,1,X,,\n", ",,", "a,b,1,X,,\n"},
        {"a,b,1,X,fifth", ",fifth", "a,b,1,X,fifth\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        roster r;
        input in = input_from_text(c.line);
        read_pairs(in, r, 1, 1, 1);
        EXPECT_EQ(r.pairs[0].tail, c.tail);
        // The line is kept only for a pair with a tail, and as it was read without its line end:
        // it still says 007 where the writer gives 7. The tail includes its leading comma, so it
        // can follow the country directly.
        EXPECT_EQ(r.pairs[0].tagged_line,
                  c.tail.empty() ? "" : c.line.substr(0, c.line.find_first_of("\r\n")));
        EXPECT_EQ(read_and_write(c.line, 1, roster_tails::kept), c.written);
    }
}

TEST(Roster, ReadsLinesUpTo199CharactersWhole)
{
    const std::string country(199 - 6, 'C');  // "a,b,1," and the country: 199 characters
    const std::string line = "a,b,1," + country;
    EXPECT_EQ(read_and_write(line + "\nd,e,2,F\n", 2), line + "\nd,e,2,F\n");
    // The line end does not count towards the 199, not even as two characters. The second pair
    // shows that nothing of the long line is left over to be read as a line of its own.
    EXPECT_EQ(read_and_write(line + "\r\nd,e,2,F\r\n", 2), line + "\nd,e,2,F\n");
    EXPECT_EQ(read_and_write(line, 1), line + "\n");
}

TEST(Roster, RefusesLongerLinesInsteadOfSplittingThem)
{
    const std::string line = "a,b,1," + std::string(200 - 6, 'C');
    // One character too many is refused whatever follows it: a line feed, a carriage return, the
    // end of the input or more text. The message shows the first 199 characters and no line end.
    for (const std::string& text : {line + "\nd,e,2,F\n", line + "\r\n", line, line + "CCCC\n"}) {
        roster r;
        input in = input_from_text(text);
        EXPECT_FATAL(read_pairs(in, r, 2, 1, 2), "Pair 1 bad format: " + line.substr(0, 199));
        EXPECT_EQ(r.pairs.size(), 0u);
    }
}

// A message shows the line with its line feed, but without a carriage return before it. An empty
// group takes no line, so with sizes 1, 0 and 2 the missing third line is pair 2 of the last
// group. The texts with a NUL need their lengths given, since a string built from a plain literal
// would end at the NUL.
TEST(Roster, NamesTheBadLineAndItsPlaceInTheGroup)
{
    const std::string good = "a,b,1,X\n";
    struct {
        std::string text;
        std::vector<int> groups;
        std::string message;
    } cases[] = {
        {",b,1,X\n", {1}, "Pair 1 bad format: ,b,1,X\n"},
        {"a,,1,X\n", {1}, "Pair 1 bad format: a,,1,X\n"},
        {"a,b,1\n", {1}, "Pair 1 bad format: a,b,1\n"},
        {"a,b,1,\n", {1}, "Pair 1 bad format: a,b,1,\n"},
        {"a,b,1,,X\n", {1}, "Pair 1 bad format: a,b,1,,X\n"},
        {"a,b,1,", {1}, "Pair 1 bad format: a,b,1,"},
        {"\n", {1}, "Pair 1 bad format: \n"},
        {"\r\n", {1}, "Pair 1 bad format: \n"},
        {"1 2 3 4\n", {1}, "Pair 1 bad format: 1 2 3 4\n"},
        // The input ends before the line: an empty text.
        {"", {1}, "Pair 1 bad format: "},
        {good + good, {3}, "Pair 3 bad format: "},
        // Counting starts again in every group: the sixth line is the second of group 2.
        {good + good + good + good + good + "\n", {4, 4}, "Pair 2 bad format: \n"},
        {good + good, {1, 0, 2}, "Pair 2 bad format: "},
        // A NUL byte makes the line badly formed; it is shown as far as the NUL.
        {std::string("a,b,1,X\0Y\n", 10), {1}, "Pair 1 bad format: a,b,1,X"},
        {std::string("a,\0,1,X\n", 8), {1}, "Pair 1 bad format: a,"},
        {std::string("a,b,1,X\0", 8) + std::string(300, 'Y') + "\n",
         {1},
         "Pair 1 bad format: a,b,1,X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expect_bad_roster(c.text, c.groups, c.message);
    }
}

TEST(Roster, GivesEachGroupItsRangeAndLeavesTheRestUnread)
{
    roster r;
    input in = input_from_text("a,b,1,X\nc,d,2,Y\ne,f,3,X\nnot a roster line");
    // Sizes 1, 0 and 2 give the ranges 1 to 1, none, and 2 to 3. Reading stops after the third
    // pair, so the bad fourth line raises no error. The numberings have four slots because slot 0
    // goes unused.
    read_roster(in, {1, 0, 2}, r);
    EXPECT_EQ(r.totalpairs, 3);
    ASSERT_EQ(r.pairs.size(), 3u);
    EXPECT_EQ(r.pairs[0].first, 1);
    EXPECT_EQ(r.pairs[0].last, 1);
    EXPECT_EQ(r.pairs[1].first, 2);
    EXPECT_EQ(r.pairs[1].last, 3);
    EXPECT_EQ(r.pairs[2].first, 2);
    EXPECT_EQ(r.pairs[2].last, 3);
    EXPECT_EQ(peek_byte(in), 'n');
    EXPECT_EQ(r.currentnumbering.size(), 4u);
    EXPECT_EQ(r.bestnumbering.size(), 4u);

    // Without pairs no line is read, and writing the empty roster gives no text.
    for (const std::vector<int>& groups : {std::vector<int>{}, std::vector<int>{0, 0}}) {
        roster empty;
        input none = input_from_text("a,b,1,X\n");
        read_roster(none, groups, empty);
        EXPECT_EQ(empty.totalpairs, 0);
        EXPECT_EQ(peek_byte(none), 'a');
        static output out;
        open_kept_output(out);
        output_numbering(empty, out);
        flush_output(out);
        EXPECT_EQ(out.kept, "");
    }
}

// Countries are the same only if their texts agree in case and blanks too. A new pair goes to the
// head of its country's list, so the ids of NOR run 6, 5, 1.
TEST(Roster, GroupsPairsByTheirCountryTextNewestFirst)
{
    roster r;
    input in =
        input_from_text("a,b,1,NOR\nc,d,2,nor\ne,f,3,NOR \ng,h,4, NOR\ni,j,5,NOR\nk,l,6,NOR\n");
    read_pairs(in, r, 6, 1, 6);
    ASSERT_EQ(r.ncountries, 4);
    const char* names[] = {"NOR", "nor", "NOR ", " NOR"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.countries[i].name, names[i]);
        EXPECT_EQ(r.country_refs[i].country, &r.countries[i]);
    }
    const country& nor = r.countries[0];
    EXPECT_EQ(nor.npairs, 3);
    ASSERT_NE(nor.pairs, nullptr);
    EXPECT_EQ(nor.pairs->id, 6);
    EXPECT_EQ(nor.pairs->next->id, 5);
    EXPECT_EQ(nor.pairs->next->next->id, 1);
    EXPECT_EQ(nor.pairs->next->next->next, nullptr);
    EXPECT_EQ(nor.pairs->country, &nor);
}

TEST(Roster, TakesFiftyCountriesAndRefusesTheFirstPairOfAFiftyFirst)
{
    std::string fifty;
    for (int c = 0; c < 50; ++c)
        fifty += "a,b," + std::to_string(c) + ",Land " + std::to_string(c) + "\n";
    roster r;
    input in = input_from_text(fifty + "a,b,50,Land 7\na,b,51,Land 50\n");
    // The 51st pair belongs to Land 7, which is known already, so a full table of countries still
    // takes it. The next line brings a new country and is refused, leaving both the countries and
    // the pairs as they were.
    read_pairs(in, r, 51, 1, 52);
    EXPECT_EQ(r.ncountries, 50);
    EXPECT_FATAL(read_pairs(in, r, 1, 1, 52), "Too many countries");
    EXPECT_EQ(r.ncountries, 50);
    EXPECT_EQ(r.pairs.size(), 51u);
}
