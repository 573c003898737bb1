// A roster as a spreadsheet hands it over, turned into the lines the roster reader
// takes: cells read by the usual rules of CSV (a cell in double quotes may hold the
// separator, a line end or a doubled quote), tab-separated cells joined by commas,
// a header row and the empty lines after the last pair left out. The page keeps
// what was typed as it was; this text is only what the reader sees, with the way
// back from its lines to the lines of the box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct pasted_roster {
    std::string text;            // roster lines for the reader
    std::vector<int> box_lines;  // the line of the box where each line of the text starts
    int next_line = 1;           // the line of the box after the text's last line
    bool header_skipped = false;
    bool tab_separated = false;
    // The columns after the country that the header row names: each cell of such
    // a column becomes the tag key=cell of its line, as the programs read it.
    std::vector<std::string> tag_columns;
    // The first box line with a cell that a roster line cannot carry (a comma or a
    // line end) or a quote never closed, and what is wrong with it; 0 when none.
    int bad_line = 0;
    std::string problem;
};

// Normalises the text of the roster box for a schedule of `pairs` pair numbers.
// The first line is taken as a header row only when it has one line more than
// the pairs need and its third cell, the id, holds no digit. A header cell after
// the country names a column of tags, its key the cell in lower case: a cell
// "3" in the column "Number" is the tag number=3. An empty cell is no tag, and
// one that already reads key=... stays as it is; cells after the country under
// no name pass through as typed, tags key=value or not.
pasted_roster paste_roster(std::string_view box, int pairs);

// The line of the box that holds byte `pos` of the normalised text; for the end of
// the text, the line after the last.
int box_line(const pasted_roster& pasted, std::size_t pos);

// The page's own CSV download of a numbering, heading pair,name1,name2,id,country
// (and its tag columns), as the lines pairopt wrote, line k for pair number k:
// the pair column places each row, so that rows sorted in a spreadsheet still
// read, and the apostrophe put before a cell that a spreadsheet would take for a
// formula is taken off. Any other text is no such download: is_csv stays false.
// A row that cannot be placed, or a cell that a roster line cannot carry, stops
// with a message that names the file and its line.
struct csv_numbering {
    bool is_csv = false;
    std::string text;
};
csv_numbering numbering_from_csv(std::string_view file, std::string_view name);
