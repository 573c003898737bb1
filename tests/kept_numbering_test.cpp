// An earlier numbering kept: the file read, matched to today's roster, and turned
// into the owner of every kept number.
#include "pairopt/kept_numbering.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pairopt/incumbent/search_report.h"
#include "pairopt/roster_problem.h"
#include "tests/fatal_matcher.h"
#include "tests/numbering_fields.h"
#include "tests/schedule_texts.h"

namespace {

// Parses the text as though it were a file called old.txt, the name that the expected messages
// start with. most_lines is how many pair lines are accepted before the reader stops with an
// error.
kept_numbering read_text(const std::string& text, int most_lines)
{
    input in = input_from_text(text);
    return read_kept_numbering(in, "old.txt", most_lines);
}

// A numbering of the field in the roster's best numbering, from one try of pairseat.
void number_once(field& f, std::uint64_t seed)
{
    // Both uses come before save_owners, so bestnumbering already holds a numbering when the
    // owners are applied to it.
    numbering_state t;
    start_numbering(t, f.sched, f.pairs, seed);
    numbering_try(t, no_limit);
    save_numbering(f.pairs);
}

// Flattens the lines to strings so that a whole numbering compares with one EXPECT_EQ. The id is
// printed as a number, which is why 007 in a file is expected as 7.
std::vector<std::string> pair_texts(const kept_numbering& kept)
{
    std::vector<std::string> texts;
    for (const kept_line& l : kept.lines)
        texts.push_back(l.name1 + "|" + l.name2 + "|" + std::to_string(l.id));
    return texts;
}

struct reading_case {
    const char* what;
    std::string text;
    int most_lines;
    std::vector<std::string> pairs;  // name1|name2|id per line, when it reads
    // Empty marks a case that must read; otherwise the pairs above are not looked at.
    std::string error;               // the message, when it does not
};

}  // namespace

TEST(KeptNumbering, ReadsAnEarlierNumberingOrNamesTheLineThatIsWrong)
{
    // Line numbers in the messages count from 1 and include blank lines. The NUL case passes its
    // length of 10, since a plain literal would end at the NUL and leave the valid line A,B,1,X.
    // The overlong line is quoted only up to 199 characters: the 6 of "A,B,1," and 193 of the X's.
    // The repeated pair is found although its id is written 01 and its country differs, so ids
    // compare by value.
    const std::vector<reading_case> cases = {
        {"four fields, tags and a spreadsheet's line ends",
         "A,B,007,X\r\nC,D,2,Y,number=2,seat=yes\nE F,G,3,X",
         3,
         {"A|B|7", "C|D|2", "E F|G|3"},
         ""},
        {"blank lines at the end are no pairs", "A,B,1,X\n\n \t\n", 1, {"A|B|1"}, ""},
        {"fewer lines than numbers: the field grew", "A,B,1,X\n", 4, {"A|B|1"}, ""},
        {"same names, other id: another pair", "A,B,1,X\nA,B,2,X\n", 2, {"A|B|1", "A|B|2"}, ""},
        {"a field missing", "A,B,1,X\nC,D,2\n", 2, {}, "old.txt line 2 bad format: C,D,2"},
        {"an empty field", "A,,1,X\n", 1, {}, "old.txt line 1 bad format: A,,1,X"},
        {"a blank line between pairs",
         "A,B,1,X\n\nC,D,2,X\n",
         3,
         {},
         "old.txt line 2 bad format: a blank line before the last pair"},
        {"a NUL byte",
         std::string("A,B,1,X\0Y\n", 10),
         1,
         {},
         "old.txt line 1 bad format: A,B,1,X"},
        {"a line longer than a roster line",
         "A,B,1," + std::string(300, 'X') + "\n",
         1,
         {},
         "old.txt line 1 bad format: A,B,1," + std::string(193, 'X')},
        {"a pair twice, whatever its country",
         "A,B,1,X\nC,D,2,X\nA,B,01,Y\n",
         3,
         {},
         "old.txt line 3 names the pair of line 1 again: A,B,1"},
        {"more lines than the schedule's numbers",
         "A,B,1,X\nC,D,2,X\nE,F,3,X\n",
         2,
         {},
         "old.txt line 3 is beyond the schedule's 2 pair numbers: the file was written for a "
         "larger field"},
        {"no pair at all", "\n\n", 4, {}, "old.txt holds no pair"},
        {"an empty file", "", 4, {}, "old.txt holds no pair"},
    };
    for (const reading_case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.error.empty())
            EXPECT_FATAL(read_text(c.text, c.most_lines), c.error);
        else
            EXPECT_EQ(pair_texts(read_text(c.text, c.most_lines)), c.pairs);
    }
}

namespace {

struct matching_case {
    const char* what;
    std::string roster;  // two groups of three
    std::string kept;
    // A 0 stands for a roster line that keeps no number, as a late entry does.
    std::vector<int> numbers;  // per roster line, when it matches
    std::string error;
};

}  // namespace

TEST(KeptNumbering, MatchesTodaysPairsByNamesAndIdWithinTheirGroups)
{
    // Numbers 1 to 3 are group 1 and 4 to 6 group 2. Each id equals its line number here, so the
    // expected numbers can be checked against the ids: a roster starting E,F,3 then A,B,1 gives 3,
    // 1.
    const std::string old = "A,B,1,X\nC,D,2,Y\nE,F,3,X\nG,H,4,Y\nI,J,5,X\nK,L,6,Z\n";
    const std::vector<matching_case> cases = {
        {"the same field in another order",
         "E,F,3,X\nA,B,1,X\nC,D,2,Y\nK,L,6,Z\nI,J,5,X\nG,H,4,Y\n",
         old,
         {3, 1, 2, 6, 5, 4},
         ""},
        {"a withdrawal and a late entry; a country changed",
         "A,B,1,X\nC,D,2,Y\nE,F,3,Y\nM,N,7,X\nI,J,5,X\nK,L,6,Z\n",
         old,
         {1, 2, 3, 0, 5, 6},
         ""},
        {"another id is a new pair",
         "A,B,9,X\nC,D,2,Y\nE,F,3,X\nG,H,4,Y\nI,J,5,X\nK,L,6,Z\n",
         old,
         {0, 2, 3, 4, 5, 6},
         ""},
        {"a pair entered in the other group",
         "A,B,1,X\nC,D,2,Y\nI,J,5,X\nG,H,4,Y\nE,F,3,X\nK,L,6,Z\n",
         old,
         {},
         "old.txt line 5 gives pair number 5 of group 2 to I,J,5, which the roster enters in "
         "group 1"},
        {"a kept pair entered twice",
         "A,B,1,X\nC,D,2,Y\nE,F,3,X\nG,H,4,Y\nA,B,1,X\nK,L,6,Z\n",
         old,
         {},
         "old.txt line 1 holds a pair that the roster enters twice: A,B,1"},
    };
    for (const matching_case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = read_field(two_group_text(3) + c.roster);
        // The limit is the schedule's count of numbers, six here, so the old file just fits.
        const kept_numbering kept = read_text(c.kept, f->pairs.totalpairs);
        if (!c.error.empty())
            EXPECT_FATAL(match_kept_numbers(kept, f->sched, f->pairs), c.error);
        else
            EXPECT_EQ(match_kept_numbers(kept, f->sched, f->pairs), c.numbers);
    }
}

TEST(KeptNumbering, GivesEveryKeptNumberItsOwnerAndCountsTheMoves)
{
    // A round robin of six: Land 0 on lines 1, 2 and 5, the others alone. Line 4
    // is new; number 4 of the earlier numbering withdrew.
    auto f = read_field(round_robin_text(6) + roster_lines({0, 0, 1, 2, 0, 3}));
    kept_numbers kept{{2, 6, 5, 0, 1, 3}, 1};
    roster_problem rp;
    make_roster_problem(rp, f->sched, f->pairs, kept);
    const int none = no_pin, lone = single_owner;
    EXPECT_EQ(rp.kept_owner, (owner_table{none, 0, 0, lone, none, lone, 0}));
    // Number 4 now has an owner but had none kept, so it counts neither as a move nor among the
    // five.
    EXPECT_EQ(kept_clause(rp.kept_owner, {none, 0, 0, lone, lone, lone, 0}),
              "; 0 of 5 kept pairs moved");
    // Land 0 leaves number 1 and takes the lone pair's 3: two moves.
    EXPECT_EQ(kept_clause(rp.kept_owner, {none, lone, 0, 0, lone, lone, 0}),
              "; 2 of 5 kept pairs moved");
    // A single kept number takes the singular "pair", and a change on a number without a kept
    // owner is still no move.
    EXPECT_EQ(kept_clause({none, lone, none}, {none, lone, 0}), "; 0 of 1 kept pair moved");
    // With no earlier numbering the clause vanishes entirely, instead of reporting 0 of 0.
    EXPECT_EQ(kept_clause({}, {none, lone, 0}), "");
    roster_problem without;
    make_roster_problem(without, f->sched, f->pairs);
    EXPECT_TRUE(without.kept_owner.empty());
    EXPECT_TRUE(without.problem.fixed.kept.empty());
}

namespace {

// The roster line of every pair number, counted from 1.
std::vector<int> lines_on_numbers(const roster& r)
{
    // Pairs are recognised by address, so bestnumbering must point into r.pairs itself. A number
    // that points elsewhere adds no entry and would shift all later ones, which the comparison of
    // the full list then shows.
    std::vector<int> lines;
    for (int k = 1; k <= r.totalpairs; ++k)
        for (std::size_t i = 0; i < r.pairs.size(); ++i)
            if (r.bestnumbering[at(k)] == &r.pairs[i])
                lines.push_back(static_cast<int>(i) + 1);
    return lines;
}

}  // namespace

TEST(KeptNumbering, PutsEveryKeptPairBackOnItsNumberAndLetsAPinOutrankIt)
{
    // As above: Land 0 on lines 1, 2 and 5; line 4 is new.
    const std::string field_text = round_robin_text(6) + roster_lines({0, 0, 1, 2, 0, 3});
    const kept_numbers kept{{2, 6, 5, 0, 1, 3}, 0};
    const int none = no_pin, lone = single_owner;
    {
        auto f = read_field(field_text);
        roster_problem rp;
        make_roster_problem(rp, f->sched, f->pairs, kept);
        number_once(*f, 7);
        save_owners(rp, f->pairs, {none, 0, 0, lone, lone, lone, 0});
        EXPECT_EQ(lines_on_numbers(f->pairs), (std::vector<int>{5, 1, 6, 4, 3, 2}));
    }
    // Line 1 pinned to number 6: it keeps nothing, nor does line 2, whose 6 it was.
    std::string pinned = field_text;
    pinned.insert(pinned.find("Land 0\n") + 6, ",number=6");
    auto f = read_field(pinned);
    roster_problem rp;
    make_roster_problem(rp, f->sched, f->pairs, kept);
    EXPECT_EQ(rp.kept_owner, (owner_table{none, 0, none, lone, none, lone, none}));
    number_once(*f, 7);
    save_owners(rp, f->pairs, {none, 0, 0, lone, lone, lone, 0});
    EXPECT_EQ(lines_on_numbers(f->pairs)[0], 5);
    EXPECT_EQ(lines_on_numbers(f->pairs)[5], 1);
}
