// The sheets rendered into a text, as the page renders them.
#include "pairsheet/render.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fatal_matcher.h"

namespace {

sheet sheet_of(std::string_view text)
{
    input in = input_from_text(text);
    return read_sheet(in);
}

}  // namespace

// The page in the browser reads and renders in one process, again and again:
// a refused roster leaves nothing behind that spoils the next one.
TEST(Render, RendersIntoATextAfterARefusedRoster)
{
    const std::string schedule = "1 1 1 2\n1 2\n";
    EXPECT_FATAL(sheet_of(schedule + "Ann,Bo,1,X\n"),
                 "Pair 2 missing: the roster ends after 1 of the schedule's 2 pairs");
    sheet_options o;
    o.tables = true;
    o.countries = true;
    EXPECT_EQ(render_sheets_text(sheet_of(schedule + "Ann,Bo,1,X\nCy,Di,2,X\n"), o),
              "Table 1\nRound 1: 1 Ann & Bo against 2 Cy & Di\n\n"
              "X: pairs 1, 2\nRound 1, table 1: 1 Ann & Bo against 2 Cy & Di\nLatest round 1\n\n"
              "Score 1/1\n");
}
