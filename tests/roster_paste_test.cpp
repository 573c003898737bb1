// A roster as a spreadsheet pastes it into the page's box: line ends, tabs and a
// header line.
#include "web/roster_paste.h"

#include <gtest/gtest.h>

TEST(RosterPaste, TakesWhatASpreadsheetHandsOver)
{
    struct paste_case {
        const char* name;
        const char* box;
        int pairs;
        const char* text;
        int first_line;
        bool header;
        bool tabs;
    };
    const paste_case cases[] = {
        {"line ends", "a,b,1,X\r\nc,d,2,Y\re,f,3,X\n", 3, "a,b,1,X\nc,d,2,Y\ne,f,3,X\n", 1, false,
         false},
        {"empty lines after", "a,b,1,X\n\n \r\n\n", 1, "a,b,1,X\n", 1, false, false},
        {"empty lines before", "\n\r\na,b,1,X", 1, "a,b,1,X\n", 3, false, false},
        {"header", "Name,Partner,Id,Country\na,b,1,X\n", 1, "a,b,1,X\n", 2, true, false},
        {"header row too many", "Name,Partner,Id,Country\na,b,1,X\n", 2,
         "Name,Partner,Id,Country\na,b,1,X\n", 1, false, false},
        {"a pair with no digits in its id", "a,b,none,X\nc,d,2,X\n", 2, "a,b,none,X\nc,d,2,X\n", 1,
         false, false},
        {"tabs", "Name\tPartner\tId\tCountry\t\r\na b\tc\t1\tX\t\t\r\n", 1, "a b,c,1,X,,\n", 2,
         true, true},
    };
    for (const paste_case& c : cases) {
        SCOPED_TRACE(c.name);
        const pasted_roster pasted = paste_roster(c.box, c.pairs);
        EXPECT_EQ(pasted.text, c.text);
        EXPECT_EQ(pasted.first_line, c.first_line);
        EXPECT_EQ(pasted.header_skipped, c.header);
        EXPECT_EQ(pasted.tab_separated, c.tabs);
        EXPECT_EQ(pasted.comma_line, 0);
    }
}
