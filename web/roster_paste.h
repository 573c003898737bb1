// A roster as a spreadsheet hands it over, turned into the lines the roster reader
// takes: carriage returns before line feeds dropped, tab-separated cells joined by
// commas, a header row and the empty lines after the last pair left out. The page
// keeps what was typed as it was; this text is only what the reader sees, with the
// way back from its lines to the lines of the box.
#pragma once

#include <string>
#include <string_view>

struct pasted_roster {
    std::string text;    // roster lines for the reader
    int first_line = 1;  // the line of the box that the text's first line was
    bool header_skipped = false;
    bool tab_separated = false;
    // The box line of a tab-separated line with a comma in a cell, which would
    // split the cell; 0 when there is none.
    int comma_line = 0;
};

// Normalises the text of the roster box for a schedule of `pairs` pair numbers.
// The first line is taken as a header row only when it has one line more than
// the pairs need and its third cell, the id, holds no digit.
pasted_roster paste_roster(std::string_view box, int pairs);

// The line of the box that holds byte `pos` of the normalised text.
int box_line(const pasted_roster& pasted, std::size_t pos);
