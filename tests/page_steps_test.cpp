// The steps of the page, natively: errors placed on the line of the box they come
// from, what was read, the countries' latest rounds and the printable sheets.
#include "web/page_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "tests/schedule_texts.h"
#include "tests/source_files.h"

TEST(PageSteps, ReadInputPutsTheReadersMessageOnTheLineOfTheBox)
{
    const std::string two_by_two = "1\n2\n2\n2\n2\n1 3 2 4 \n";
    struct input_case {
        const char* name;
        std::string schedule;
        std::string roster;
        std::string error;
        std::string box;
        int line;
    };
    const input_case cases[] = {
        {"bad line of group 2", two_by_two, "a,b,1,X\nc,d,2,Y\ne,f,3\ng,h,4,Y\n",
         "Pair 1 bad format: e,f,3\n", "roster", 3},
        {"after a header row", two_by_two,
         "N1\tN2\tId\tC\na\tb\t1\tX\nc\td\t2\tY\ne\t\t3\tX\ng\th\t4\tY",
         "Pair 1 bad format: e,,3,X\n", "roster", 4},
        {"line missing", two_by_two, "a,b,1,X\nc,d,2,Y\ne,f,3,X\n\n",
         "the roster has 3 lines but the schedule has 4 pairs: one line per pair", "roster", 4},
        {"a line too many", two_by_two, "a,b,1,X\nc,d,2,Y\ne,f,3,X\ng,h,4,Y\ni,j,5,Z\nk,l,6,Z\n",
         "the roster has 6 lines but the schedule has 4 pairs: one line per pair", "roster", 5},
        {"a header row of a digit and a line too many", two_by_two,
         "N1,N2,Id2,C\na,b,1,X\nc,d,2,Y\ne,f,3,X\ng,h,4,Y\n",
         "the roster has 5 lines but the schedule has 4 pairs: one line per pair", "roster", 5},
        {"a bad line before the missing one", two_by_two, "a,b,1,X\nc,d\n",
         "Pair 2 bad format: c,d\n", "roster", 2},
        {"after quoted cells", two_by_two, "\"a\",b,1,X\n\"c\",\"d\",2,Y\n\"e\",,3,X\ng,h,4,Y\n",
         "Pair 1 bad format: e,,3,X\n", "roster", 3},
        {"too long", two_by_two, "a,b,1,X\n" + std::string(200, 'x') + "\n",
         "Pair 2 bad format: " + std::string(199, 'x'), "roster", 2},
        {"comma in a cell", two_by_two, "a\tb\t1\tX\nc\td, e\t2\tY\n",
         "a cell holds a comma, which a roster line cannot carry", "roster", 2},
        {"comma in quotes", two_by_two, "a,b,1,X\n\"Smith, Ann\",b,2,Y\ne,f,3,X\ng,h,4,Y\n",
         "a cell holds a comma, which a roster line cannot carry", "roster", 2},
        {"schedule", "1\n2\n2\n2\n2\n1 3 x\n", "", "read_number", "schedule", 6},
        {"roster in the schedule box", two_by_two + "a,b,1,X\n", "",
         "the schedule box holds more than the schedule: the roster goes in its own box",
         "schedule", 7},
    };
    for (const input_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page_input for each case, so that nothing read for one case can reach the next.
        page_input in;
        // The check that keeps no meeting answers as the reading for the search.
        for (const page_answer& answer :
             {read_input_step(in, c.schedule, c.roster), check_input_step(c.schedule, c.roster)}) {
            EXPECT_FALSE(answer.ok);
            EXPECT_EQ(answer.error, c.error);
            EXPECT_EQ(answer.box, c.box);
            EXPECT_EQ(answer.line, c.line);
        }
    }
}

// Both steps get the same kept numbering, so a refusal has to come out alike whether or not the
// reading is kept for a search.
TEST(PageSteps, ReadInputChecksTheTagsAndTheNumberingKeptAsPairoptDoes)
{
    const std::string two_by_two = "1\n2\n2\n2\n2\n1 3 2 4 \n";
    const std::string plain = "a,b,1,X\nc,d,2,Y\ne,f,3,X\ng,h,4,Y\n";
    struct tag_case {
        const char* name;
        std::string roster;
        // Three strings: the name of the kept file, which the messages quote, its text, and the
        // moves allowed as typed. With {} all three are empty and the roster is read alone.
        page_keep keep;
        std::string error;
        std::string box;
        // Counted from 1 in the roster box; 0 for the keep box, whose messages name the file and
        // the place in it themselves.
        int line;
    };
    const tag_case cases[] = {
        {"a cell that is no tag",
         "a,b,1,X,stationary\nc,d,2,Y\ne,f,3,X\ng,h,4,Y\n",
         {},
         "Pair 1 bad tag \"stationary\" (a tag is key=value): a,b,1,X,stationary",
         "roster",
         1},
        {"a pin outside its group, from the column of a header row",
         "n1\tn2\tid\tc\tNumber\na\tb\t1\tX\t\nc\td\t2\tY\t3\ne\tf\t3\tX\t\ng\th\t4\tY\t\n",
         {},
         "Pair 2 asks for number=3, outside its group's pair numbers 1 to 2: c,d,2,Y,number=3",
         "roster",
         3},
        {"two pins on one number of group 2",
         "a,b,1,X\nc,d,2,Y\ne,f,3,X,number=4\ng,h,4,Y,number=4\n",
         {},
         "Pair 2 asks for number=4, which pair 1 asks for too: g,h,4,Y,number=4",
         "roster",
         4},
        {"a kept file that does not read",
         plain,
         {"old.txt", "a,b,1,X\nc,d\n", "0"},
         "old.txt line 2 bad format: c,d",
         "keep",
         0},
        {"a kept pair now in the other group",
         plain,
         {"old.txt", "e,f,3,X\n", "0"},
         "old.txt line 1 gives pair number 1 of group 1 to e,f,3, which the roster enters in "
         "group 2",
         "keep",
         0},
        {"a kept pair now in the other group, from the page's CSV, named by its pair",
         plain,
         {"old.csv", "pair,name1,name2,id,country\n1,e,f,3,X\n", "0"},
         "old.csv pair 1 gives pair number 1 of group 1 to e,f,3, which the roster enters in "
         "group 2",
         "keep",
         0},
        {"moves that are no number",
         plain,
         {"old.txt", "a,b,1,X\n", "1.5"},
         "the moves allowed are a whole number of pairs, 0 to 2500, not \"1.5\"",
         "keep",
         0},
        {"more moves than a roster has pairs",
         plain,
         {"old.txt", "a,b,1,X\n", "2501"},
         "the moves allowed are a whole number of pairs, 0 to 2500, not \"2501\"",
         "keep",
         0},
    };
    for (const tag_case& c : cases) {
        SCOPED_TRACE(c.name);
        page_input in;
        for (const page_answer& answer : {read_input_step(in, two_by_two, c.roster, c.keep),
                                          check_input_step(two_by_two, c.roster, c.keep)}) {
            EXPECT_FALSE(answer.ok);
            EXPECT_EQ(answer.error, c.error);
            EXPECT_EQ(answer.box, c.box);
            EXPECT_EQ(answer.line, c.line);
        }
    }
}

TEST(PageSteps, ReadInputSaysWhatItRead)
{
    // The count is of pairs, not lines: five lines with the header row give 4.
    page_input in;
    const page_answer answer = read_input_step(
        in, round_robin_text(4),
        "Name\tName\tId\tCountry\na\tb\t1\tX\nc\td\t2\tX\ne\tf\t3\tY\ng\th\t4\tY\n");
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.text,
              "4 pairs read from tab-separated columns; the first line was taken as a header row "
              "and skipped");
    EXPECT_EQ(in.pairs->totalpairs, 4);

    // The columns read as tags, pairopt's warning, and the numbers kept: a pair
    // entered since keeps none, and one that withdrew frees its number.
    page_input tagged;
    // The fifth and sixth columns become tags named after their header cells in lower case. Lines
    // may stop short of them, and an empty cell sets no tag: the first pair has no number but
    // keeps its empty place in the warning. Number is known and brings no warning; club is not
    // chosen as a level here, so it does.
    const page_answer read =
        read_input_step(tagged, round_robin_text(4),
                        "n1,n2,id,c,Number,Club\na,b,1,X,,Oslo\nc,d,2,X\ne,f,3,Y,4\ng,h,4,Y\n",
                        {"old.txt", "c,d,2,X\nz,z,9,Z\na,b,1,X\n", "1"});
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text,
              "4 pairs read; the first line was taken as a header row and skipped; tags from the "
              "columns number, club\nWarning: unknown tag \"club\", kept as it stands: "
              "a,b,1,X,,club=Oslo");
    // Indexed in roster order, with 0 for a pair that keeps no number. The old file gave 1 to c,d,
    // 2 to z,z and 3 to a,b, so a,b holds 3, c,d holds 1, and the two new pairs hold 0. Number 2
    // belonged to z,z, which is gone, and nobody holds it.
    EXPECT_EQ(tagged.kept.number, (std::vector<int>{3, 1, 0, 0}));
    EXPECT_EQ(tagged.kept.most_moves, 1);
}

TEST(PageSteps, ReadInputOffersCountryAndEveryTagKeyAsALevel)
{
    struct offered_case {
        const char* name;
        const char* roster;
        // The keys offered, one to a line, with country in front whatever the roster holds.
        const char* levels;
    };
    // In the second roster the Club column comes first, but its first filled cell is on the third
    // pair's line, while family stands on the second's; so family is offered before club. Number
    // and bye are left out, and country=Z does not list country twice.
    const offered_case cases[] = {
        {"no tags", "a,b,1,X\nc,d,2,X\ne,f,3,Y\ng,h,4,Y\n", "country"},
        {"a column and cells, in the order of the first line with each; the suite's own "
         "tags and a key named country are no levels",
         "n1,n2,id,c,Club,Number\na,b,1,X,,2\nc,d,2,X,,,family=Lund,bye=no\n"
         "e,f,3,Y,Oslo BK,,country=Z\ng,h,4,Y\n",
         "country\nfamily\nclub"},
    };
    for (const offered_case& c : cases) {
        SCOPED_TRACE(c.name);
        page_input in;
        const page_answer answer = read_input_step(in, round_robin_text(4), c.roster);
        ASSERT_TRUE(answer.ok) << answer.error;
        EXPECT_EQ(answer.levels, c.levels);
        // Offering a level does not choose it: without a choice the reading keeps the default
        // levels, even where the roster has other keys.
        EXPECT_EQ(in.levels, default_levels());
    }
    page_input in;
    // The choice is a list with commas, and its order is kept: club stays ahead of country
    // although the offer names country first. The {} stands for no kept numbering.
    ASSERT_TRUE(read_input_step(in, round_robin_text(4), cases[1].roster, {}, "club,country").ok);
    EXPECT_EQ(in.levels, (std::vector<std::string>{"club", "country"}));

    // pairopt's warnings with the levels chosen: a key chosen is no unknown tag,
    // a key that only empty cells carry leaves every pair alone.
    struct warned_case {
        const char* levels;
        const char* note;
    };
    // One pair has a club with a value and a team without one, so the same line can bring either
    // kind of warning.
    const char* roster = "a,b,1,X,club=Oslo,team=\nc,d,2,X\ne,f,3,Y\ng,h,4,Y\n";
    // With no choice both keys are unknown and each gets its warning. Once both are chosen, club
    // is silent, for one value is enough, and team is warned about because its only cell is empty.
    const warned_case warned[] = {
        {"", "4 pairs read\nWarning: unknown tag \"club\", kept as it stands: a,b,1,X,club=Oslo,"
             "team=\nWarning: unknown tag \"team\", kept as it stands: a,b,1,X,club=Oslo,team="},
        {"club,team", "4 pairs read\nWarning: no roster line has a tag \"team\": every pair is "
                      "alone at that level"},
    };
    for (const warned_case& c : warned) {
        SCOPED_TRACE(c.levels);
        page_input chosen;
        const page_answer answer =
            read_input_step(chosen, round_robin_text(4), roster, {}, c.levels);
        ASSERT_TRUE(answer.ok) << answer.error;
        EXPECT_EQ(answer.text, c.note);
    }
}

TEST(PageSteps, ExplainGivesEveryCountryItsLatestRoundAndWhoMeetsThen)
{
    // The order of the lines gives the pair numbers, not the ids in the third cell: 1 and 2 are Y,
    // 3 and 4 are X.
    const char* four = "c,d,3,Y\na,b,1,Y\ne,f,5,X\ng,h,7,X\n";
    const char* one_country = "a,b,1,Y\nc,d,2,Y\ne,f,3,Y\ng,h,4,Y\n";
    struct explain_case {
        const char* name;
        const char* schedule;
        const char* numbered;
        // A line holds the country, its number of pairs, the latest round in which two of them
        // meet, and a couple that meets then, with tabs between.
        const char* text;
    };
    // A country whose pairs never meet has round 0 and "-". Where several couples share the latest
    // round one is shown, lower number first: round 2 has 4-2 and 3-1, and 1-3 is given. A couple
    // that meets twice counts at its later meeting, so 1-2 stands at round 3. In the last case the
    // bye is number 2 and marked Y; were it counted, 2-3 would make Y's latest round 3 instead of
    // 2. X has a single pair and gets no line.
    const explain_case cases[] = {
        {"3 and 4 never play", "1\n1\n1\n4\n1 2 \n", four, "Y\t2\t1\t1-2\nX\t2\t0\t-\n"},
        {"two couples in the latest round, written high first", "2\n2\n1\n4\n1 2 3 4\n4 2 3 1\n",
         one_country, "Y\t4\t2\t1-3\n"},
        {"a couple that meets again", "3\n2\n1\n4\n1 2 3 4\n1 3 2 4\n2 1 4 3\n", one_country,
         "Y\t4\t3\t1-2\n"},
        {"a bye is nobody's compatriot, whatever its country",
         "3\n2\n1\n4\n1 2 3 4\n1 3 2 4\n1 4 2 3\n",
         "a,b,1,Y\nBye,none,0,Y,bye=yes\nc,d,3,Y\ne,f,4,X,number=4\n", "Y\t2\t2\t1-3\n"},
    };
    for (const explain_case& c : cases) {
        SCOPED_TRACE(c.name);
        const page_answer answer = explain_step(c.schedule, c.numbered);
        ASSERT_TRUE(answer.ok) << answer.error;
        EXPECT_EQ(answer.text, c.text);
        // Country as the one level chosen: the same lines, under the score.
        const page_answer level = explain_levels_step(c.schedule, c.numbered, "country");
        ASSERT_TRUE(level.ok) << level.error;
        // Drops the score, which is the first line of the levels' answer, and leaves the rows.
        const std::string rows = level.text.substr(level.text.find('\n') + 1);
        std::string prefixed;
        // Each turn copies one line with its newline and moves to the start of the next. The text
        // must end in a newline: without one, find would give npos, and npos + 1 wraps round to 0
        // and starts the text again.
        for (std::size_t at = 0; at < answer.text.size(); at = answer.text.find('\n', at) + 1)
            prefixed += "country\t" + answer.text.substr(at, answer.text.find('\n', at) + 1 - at);
        EXPECT_EQ(rows, prefixed);
    }
}

TEST(PageSteps, ExplainLevelsGivesEachLevelsValuesAndTheScoreAsTheReportWritesIt)
{
    // Round 1: 1-4 2-3, round 2: 2-4 3-1, round 3: 3-4 1-2.
    const std::string schedule = round_robin_text(4);
    // Two ways of grouping the same four pairs: countries 1-2 and 3-4, clubs 1 and 3 in Oslo, 2
    // alone in Bergen and 4 in none.
    const char* numbered = "a,b,1,NOR,club=Oslo\nc,d,2,NOR,club=Bergen\ne,f,3,ENG,club=Oslo\n"
                           "g,h,4,ENG\n";
    struct levels_case {
        const char* levels;
        const char* text;
    };
    // A score is the latest round over the sum of the squares of the latest rounds. Both countries
    // meet last in round 3, giving 3/18 from 9 + 9; Oslo's 1 and 3 meet in round 2, giving 2/4.
    // The first level chosen stands without its name and the later one with it, and the rows
    // follow the same order. Bergen, with one pair, has no row.
    const levels_case cases[] = {
        {"country,club", "3/18, club 2/4\ncountry\tNOR\t2\t3\t1-2\ncountry\tENG\t2\t3\t3-4\n"
                         "club\tOslo\t2\t2\t1-3\n"},
        {"club,country", "2/4, country 3/18\nclub\tOslo\t2\t2\t1-3\ncountry\tNOR\t2\t3\t1-2\n"
                         "country\tENG\t2\t3\t3-4\n"},
    };
    for (const levels_case& c : cases) {
        SCOPED_TRACE(c.levels);
        const page_answer answer = explain_levels_step(schedule, numbered, c.levels);
        ASSERT_TRUE(answer.ok) << answer.error;
        EXPECT_EQ(answer.text, c.text);
    }
    // One line for a schedule of four pairs: the roster is refused as a whole, not explained as
    // far as it goes.
    const page_answer refused = explain_levels_step(schedule, "a,b,1,NOR\n", "country,club");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "Pair 2 missing: the roster ends after 1 of the schedule's 4 pairs");
}

TEST(PageSteps, SheetsArePairsheetsDocumentOrSayWhyNot)
{
    const std::string schedule = source_text("tests/data/tworota12.txt");
    const std::string numbered = source_text("examples/numbered24.txt");
    const page_answer sheets = sheets_step(schedule, numbered);
    ASSERT_TRUE(sheets.ok) << sheets.error;
    // Compared as a whole with the kept document, so any change to the sheets' markup or wording
    // needs the golden file changed with it.
    EXPECT_EQ(sheets.text, source_text("tests/golden/walkthrough.html"));

    struct refused_case {
        std::string schedule;
        std::string numbered;
        std::string error;
    };
    // The first roster is cut after its first newline, which leaves one pair of 24. The last
    // schedule claims 201 rounds of 100 tables, 20100 meetings, and holds none of them; the answer
    // is still the one about size, so the limit is checked on the opening numbers before meetings
    // or roster are read.
    const refused_case cases[] = {
        {schedule, numbered.substr(0, numbered.find('\n') + 1),
         "Pair 2 missing: the roster ends after 1 of the schedule's 24 pairs"},
        {schedule + numbered, numbered,
         "the schedule box holds more than the schedule: the roster goes in its own box"},
        {"201\n100\n1\n200\n", "",
         "the sheets of 20100 meetings are more than a page holds (at most 20000): "
         "pairsheet --html makes them"},
    };
    for (const refused_case& c : cases) {
        const page_answer answer = sheets_step(c.schedule, c.numbered);
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.error, c.error);
    }
}

TEST(PageSteps, MovementsAreRefusedInWordsWhenMoreThanAPageHolds)
{
    // Everyone meets everyone once: 20000 * 19999 / 2 = 199990000. The limit is on meetings, not
    // pairs, and the refusal names the program that makes the schedule without the page.
    const page_answer round_robin = round_robin_step("20000");
    EXPECT_FALSE(round_robin.ok);
    EXPECT_EQ(round_robin.error,
              "a round robin of 20000 pairs has 199990000 meetings, more than a page holds (at "
              "most 50000000): fullrota 20000 makes its schedule");
    // The refusal goes to the schedule box, the one the movement would have filled.
    EXPECT_EQ(round_robin.box, "schedule");
    // Here the first number alone carries the count past the limit, so a short line of input is
    // enough to ask for too much.
    const page_answer base = expand_base_step("60000000 1 2 1 1 1 2");
    EXPECT_FALSE(base.ok);
    EXPECT_EQ(base.error,
              "the expansion of this base round has 60000000 meetings, more than a page holds (at "
              "most 50000000): baserota makes its schedule");
    // 10,000 pairs are the most: 49,995,000 meetings.
    EXPECT_TRUE(
        round_robin_step("10002").error.starts_with("a round robin of 10002 pairs has 50015001"));
}

TEST(PageSteps, GuardedStepPutsWhateverAStepThrowsIntoTheWordsOfTheCommandLine)
{
    struct thrown_case {
        std::function<void()> fail;
        const char* kind;
        const char* error;
    };
    // A fatal error's message passes through unchanged. A length_error is answered like bad_alloc,
    // as "out of memory", and the library's own words are not shown. A broken invariant has a kind
    // of its own, and a sentence is added that takes the blame off the input.
    const thrown_case cases[] = {
        {[] { throw fatal_error{"read_number"}; }, "Error", "read_number"},
        {[] { throw std::length_error("basic_string::_M_create"); }, "Error", "out of memory"},
        {[] { throw std::bad_alloc(); }, "Error", "out of memory"},
        {[] { invariant_failed("a pair on two numbers"); }, "Internal error",
         "a pair on two numbers; this is a fault of the program, not of its input"},
    };
    for (const thrown_case& c : cases) {
        // If fail() came back without throwing, the step would answer ok, and the check below
        // would catch it; so a case cannot pass without its exception.
        const page_answer answer = guarded_step([&] {
            c.fail();
            page_answer unreached;
            unreached.ok = true;
            return unreached;
        });
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.error, c.error);
    }
    // A step that throws nothing has its answer handed on with its text unchanged.
    EXPECT_EQ(guarded_step([] { return round_robin_step("4"); }).text, round_robin_text(4));
}
