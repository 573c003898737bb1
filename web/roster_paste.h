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
    // The first box line with a cell that a roster line cannot carry (a comma or a
    // line end) or a quote never closed, and what is wrong with it; 0 when none.
    int bad_line = 0;
    std::string problem;
};

// Normalises the text of the roster box for a schedule of `pairs` pair numbers.
// The first line is taken as a header row only when it has one line more than
// the pairs need and its third cell, the id, holds no digit.
pasted_roster paste_roster(std::string_view box, int pairs);

// The line of the box that holds byte `pos` of the normalised text; for the end of
// the text, the line after the last.
int box_line(const pasted_roster& pasted, std::size_t pos);
