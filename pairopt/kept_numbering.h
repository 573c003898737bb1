// An earlier numbering that a late entry or a withdrawal should disturb as little
// as possible: the roster as pairopt or pairseat wrote it, line k for the pair of
// pair number k, read and matched to today's roster. A pair is the same pair when
// its name1, name2 and id are (the country may have changed): it keeps its number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/input.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"

// One line of the earlier numbering: the pair that held the line's number.
struct kept_line {
    std::string name1;
    std::string name2;
    int id = 0;
};

struct kept_numbering {
    std::string name;              // the file as the director named it, for the messages
    std::vector<kept_line> lines;  // line k - 1 for pair number k
};

// Opens the named path, and nothing else, for reading; a path that cannot be
// opened, or a folder, stops with one line that names it. Returns the descriptor.
int open_kept_file(const std::string& path);

// Reads the earlier numbering, at most `most_lines` lines (the pair numbers of
// today's schedule): four fields and maybe more, as a roster line, blank lines at
// the end not counted. Stops, naming the line, on a line badly formed, a pair
// named twice, a line beyond the schedule's numbers, or a file without a pair.
kept_numbering read_kept_numbering(input& in, std::string_view name, int most_lines);

// For every pair of the roster, in reading order, the number it held in the
// earlier numbering, or 0 for a pair entered since. Stops on a kept pair that the
// roster now enters in another group than its number's, or enters twice.
std::vector<int> match_kept_numbers(const kept_numbering& kept, const schedule& s, const roster& r);
