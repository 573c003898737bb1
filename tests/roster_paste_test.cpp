// A roster as a spreadsheet pastes it into the page's box: line ends, tabs and a
// header line.
#include "web/roster_paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fatal_matcher.h"

TEST(RosterPaste, TakesWhatASpreadsheetHandsOver)
{
    struct paste_case {
        const char* name;
        const char* box;
        // How many roster lines are expected, which helps to tell a header from a pair. Two lines
        // for one pair leave one to spare, so a first line without a digit in its id is skipped;
        // the same two lines for two pairs are both kept.
        int pairs;
        const char* text;
        std::vector<int> lines;  // the box line of each line of the text
        // The box line after the last one taken, not the end of the box: one pair with empty lines
        // behind it gives 2.
        int next_line;
        bool header;
        // Tabs between cells become commas, and empty cells at the end of a line keep theirs: X
        // followed by two tabs comes out as X and two commas.
        bool tabs;
    };
    const paste_case cases[] = {
        {"line ends",
         "a,b,1,X\r\nc,d,2,Y\re,f,3,X\n",
         3,
         "a,b,1,X\nc,d,2,Y\ne,f,3,X\n",
         {1, 2, 3},
         4,
         false,
         false},
        {"empty lines after", "a,b,1,X\n\n \r\n\n", 1, "a,b,1,X\n", {1}, 2, false, false},
        {"empty lines before", "\n\r\na,b,1,X", 1, "a,b,1,X\n", {3}, 4, false, false},
        {"an empty line between",
         "a,b,1,X\n\nc,d,2,Y\n",
         3,
         "a,b,1,X\n\nc,d,2,Y\n",
         {1, 2, 3},
         4,
         false,
         false},
        {"header", "Name,Partner,Id,Country\na,b,1,X\n", 1, "a,b,1,X\n", {2}, 3, true, false},
        {"header row too many",
         "Name,Partner,Id,Country\na,b,1,X\n",
         2,
         "Name,Partner,Id,Country\na,b,1,X\n",
         {1, 2},
         3,
         false,
         false},
        {"a pair with no digits in its id",
         "a,b,none,X\nc,d,2,X\n",
         2,
         "a,b,none,X\nc,d,2,X\n",
         {1, 2},
         3,
         false,
         false},
        {"tabs",
         "Name\tPartner\tId\tCountry\t\r\na b\tc\t1\tX\t\t\r\n",
         1,
         "a b,c,1,X,,\n",
         {2},
         3,
         true,
         true},
        {"quoted cells",
         "\"Ann\",\"O'Neil\",\"101\",Ireland\n\"He said \"\"no\"\"\",b,2,\"\"\n",
         2,
         "Ann,O'Neil,101,Ireland\nHe said \"no\",b,2,\n",
         {1, 2},
         3,
         false,
         false},
        {"a quote inside a cell stands for itself",
         "Ann \"Bud\" Lee,b\"\",1,X\n",
         1,
         "Ann \"Bud\" Lee,b\"\",1,X\n",
         {1},
         2,
         false,
         false},
        {"a quoted header with its id's digit-free heading",
         "\"Name 1\",\"Name 2\",\"Id\",\"Land\"\na,b,1,X",
         1,
         "a,b,1,X\n",
         {2},
         3,
         true,
         false},
        {"quoted tab-separated cells",
         "\"a\tb\"\tc\t1\tX\r\nd\te\t\"2\"\tY\r\n",
         2,
         "a\tb,c,1,X\nd,e,2,Y\n",
         {1, 2},
         3,
         false,
         true},
    };
    for (const paste_case& c : cases) {
        // A failed EXPECT does not stop the loop, so the trace tells which case it belongs to.
        SCOPED_TRACE(c.name);
        const pasted_roster pasted = paste_roster(c.box, c.pairs);
        EXPECT_EQ(pasted.text, c.text);
        EXPECT_EQ(pasted.box_lines, c.lines);
        EXPECT_EQ(pasted.next_line, c.next_line);
        EXPECT_EQ(pasted.header_skipped, c.header);
        EXPECT_EQ(pasted.tab_separated, c.tabs);
        // Box lines count from 1, which leaves 0 to mean that no line was refused.
        EXPECT_EQ(pasted.bad_line, 0);
    }
}

// The heading, trimmed and in lower case, goes before each filled cell of its column: 3 under
// Number becomes number=3. An empty cell gets no tag but keeps its comma, and a cell that already
// reads number=1 is not prefixed again.
TEST(RosterPaste, TurnsTheColumnsThatTheHeaderNamesIntoTags)
{
    struct column_case {
        const char* name;
        const char* box;
        const char* text;
        // The tag names in the order of their columns. Without a header it stays empty, even where
        // the cells themselves hold tags.
        std::vector<std::string> columns;
    };
    const column_case cases[] = {
        {"a number column, its empty cells no tag",
         "Name 1\tName 2\tId\tCountry\tNumber\na\tb\t1\tX\t3\nc\td\t2\tY\t\n",
         "a,b,1,X,number=3\nc,d,2,Y,\n",
         {"number"}},
        {"a bye column and a number column, cells trimmed",
         "n1,n2,id,c,Bye, NUMBER \na,b,1,X,,2\nBye,none,0,-, yes ,\n",
         "a,b,1,X,,number=2\nBye,none,0,-,bye=yes,\n",
         {"bye", "number"}},
        {"a cell that is already the tag, and cells under no name as typed",
         "n1,n2,id,c,number,\na,b,1,X,number=1,club=Oslo\nc,d,2,Y,2,stray\n",
         "a,b,1,X,number=1,club=Oslo\nc,d,2,Y,number=2,stray\n",
         {"number"}},
        {"a column of any other name is a tag too, which the reader warns of",
         "n1,n2,id,c,Club\na,b,1,X,Oslo\nc,d,2,Y,Leeds\n",
         "a,b,1,X,club=Oslo\nc,d,2,Y,club=Leeds\n",
         {"club"}},
        {"tags as cells without a header row",
         "a\tb\t1\tX\tnumber=2\nc\td\t2\tY\tbye=yes\n",
         "a,b,1,X,number=2\nc,d,2,Y,bye=yes\n",
         {}},
        {"a first line with a digit in its id is a pair, not a header",
         "a,b,1,X,number\nc,d,2,Y,7\ne,f,3,Z,\n",
         "a,b,1,X,number\nc,d,2,Y,7\ne,f,3,Z,\n",
         {}},
    };
    for (const column_case& c : cases) {
        SCOPED_TRACE(c.name);
        // With two pairs expected, a box of three lines has one to spare. That alone makes no
        // header: the last case has 1 as the id of its first line and keeps all three.
        const pasted_roster pasted = paste_roster(c.box, 2);
        EXPECT_EQ(pasted.text, c.text);
        EXPECT_EQ(pasted.tag_columns, c.columns);
        EXPECT_EQ(pasted.bad_line, 0);
    }
}

TEST(RosterPaste, RefusesCellsThatARosterLineCannotCarry)
{
    struct refused_case {
        const char* name;
        const char* box;
        int line;
        const char* problem;
    };
    // In a tab-separated box a comma needs no quotes, but it would split its cell in two once the
    // tabs become commas, so both kinds of box refuse it alike.
    const char* comma = "a cell holds a comma, which a roster line cannot carry";
    const char* line_end = "a cell holds a line end, which a roster line cannot carry";
    const refused_case cases[] = {
        {"a comma in quotes", "a,b,1,X\n\"Smith, Ann\",b,2,Y\n", 2, comma},
        {"a comma in a tab-separated cell", "a\tb\t1\tX\nc\td, e\t2\tY\n", 2, comma},
        {"a line end in quotes, the lines after still counted", "\"a\r\nb\",c,1,X\nd,e,2,Y\n", 1,
         line_end},
        {"a quote never closed", "a,b,1,X\n\"c,d,2,Y\ne,f,3,X\n", 2,
         "a quote opened in this line is never closed"},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.name);
        const pasted_roster pasted = paste_roster(c.box, 2);
        EXPECT_EQ(pasted.bad_line, c.line);
        EXPECT_EQ(pasted.problem, c.problem);
    }
    // A quoted line end makes one roster line of two box lines.
    const pasted_roster two_lines = paste_roster("\"a\nb\",c,1,X\nd,e,2,Y\n", 2);
    EXPECT_EQ(two_lines.box_lines, (std::vector<int>{1, 3}));
    EXPECT_EQ(two_lines.next_line, 4);
}

// The pair column sets the order of the lines and is then dropped, as a line's place in the text
// gives its number: rows 2 and 1 come out as 1 and 2. The apostrophe before = is removed too, and
// a doubled quote in a quoted cell becomes a single one.
TEST(RosterPaste, ReadsThePagesOwnCsvOfANumberingInPairOrder)
{
    struct csv_case {
        const char* name;
        const char* file;
        bool is_csv;
        const char* text;
    };
    const csv_case cases[] = {
        {"pairopt's own text is no CSV", "a,b,1,X\nc,d,2,Y\n", false, ""},
        {"rows as downloaded", "pair,name1,name2,id,country\r\n1,a,b,1,X\r\n2,c,d,2,Y\r\n", true,
         "a,b,1,X\nc,d,2,Y\n"},
        {"rows sorted by name, tags in columns, a formula's guard taken off",
         "pair,name1,name2,id,country,tag\n2,'=c,d,2,Y,\n1,\"A \"\"B\"\"\",b,1,X,number=1\n\n",
         true, "A \"B\",b,1,X,number=1\n=c,d,2,Y,\n"},
    };
    for (const csv_case& c : cases) {
        SCOPED_TRACE(c.name);
        const csv_numbering csv = numbering_from_csv(c.file, "old.csv");
        EXPECT_EQ(csv.is_csv, c.is_csv);
        EXPECT_EQ(csv.text, c.text);
    }

    struct refused_case {
        const char* file;
        const char* message;
    };
    const refused_case refused[] = {
        {"pair,name1,name2,id,country\n1,a,b,1,X\n3,c,d,2,Y\n",
         "old.csv line 3 has \"3\" in its pair column, not a pair number from 1 to 2"},
        {"pair,name1,name2,id,country\n2,a,b,1,X\n2,c,d,2,Y\n",
         "old.csv line 3 holds pair number 2 again, as line 2 does"},
        {"pair,name1,name2,id,country\n1,\"a, b\",c,1,X\n",
         "old.csv line 2 bad format: a cell holds a comma, which a roster line cannot carry"},
    };
    // Here a refusal is a fatal error whose message names the file, whereas paste_roster returns
    // and reports it through bad_line and problem.
    for (const refused_case& c : refused)
        EXPECT_FATAL(numbering_from_csv(c.file, "old.csv"), c.message);
}
