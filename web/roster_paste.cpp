/*
 * Cuts the box into views of its lines, trims blank lines at both ends, settles one separator for
 * the whole box, then tests for a header row and builds the text. The header test depends on that
 * order, since it counts the trimmed lines and cuts cells at the chosen separator. Each kept line,
 * blank ones between pairs included, gives exactly one line of text, so box_line can find the way
 * back by counting line feeds.
 */
#include "web/roster_paste.h"

#include <algorithm>
#include <vector>

#include "common/subr.h"

namespace {

// The lines of the box without their line ends: CR LF, LF and a lone CR each end one.
std::vector<std::string_view> box_lines(std::string_view box)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < box.size(); ++i) {
        if (box[i] != '\n' && box[i] != '\r')
            continue;
        lines.push_back(box.substr(start, i - start));
        // Without this step the LF of a CR LF would end a second, empty line and shift the later
        // line numbers.
        if (box[i] == '\r' && i + 1 < box.size() && box[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < box.size())
        lines.push_back(box.substr(start));
    return lines;
}

bool blank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return is_white_space(c); });
}

// The third cell of a line: the id of a pair, the heading of a header row.
std::string_view third_cell(std::string_view line, char separator)
{
    for (int cell = 0; cell < 2; ++cell) {
        const std::size_t at = line.find(separator);
        if (at == std::string_view::npos)
            return {};
        line.remove_prefix(at + 1);
    }
    return line.substr(0, line.find(separator));
}

bool header_row(std::string_view line, char separator)
{
    const std::string_view id = third_cell(line, separator);
    // A line of fewer than three cells has an empty id and so passes too; the line count in
    // paste_roster must also fit.
    return std::none_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string join_cells(std::string_view line)
{
    std::string joined(line);
    std::replace(joined.begin(), joined.end(), '\t', ',');
    return joined;
}

}  // namespace

pasted_roster paste_roster(std::string_view box, int pairs)
{
    std::vector<std::string_view> lines = box_lines(box);
    while (!lines.empty() && blank(lines.back()))
        lines.pop_back();
    pasted_roster pasted;
    std::size_t first = 0;
    // The schedule reader skips white space before the first roster line.
    while (first < lines.size() && blank(lines[first]))
        ++first;
    // One tab anywhere makes the tab the separator for every line.
    pasted.tab_separated = std::any_of(
        lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end(),
        [](std::string_view line) { return line.find('\t') != std::string_view::npos; });
    const char separator = pasted.tab_separated ? '\t' : ',';
    if (first < lines.size() && static_cast<std::int64_t>(lines.size() - first) == pairs + 1 &&
        header_row(lines[first], separator)) {
        pasted.header_skipped = true;
        ++first;
    }
    pasted.first_line = static_cast<int>(first) + 1;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (!pasted.tab_separated) {
            pasted.text += lines[i];
        } else {
            if (pasted.comma_line == 0 && lines[i].find(',') != std::string_view::npos)
                pasted.comma_line = static_cast<int>(i) + 1;
            pasted.text += join_cells(lines[i]);
        }
        pasted.text += '\n';
    }
    return pasted;
}

int box_line(const pasted_roster& pasted, std::size_t pos)
{
    pos = std::min(pos, pasted.text.size());
    // With first_line 2 and text of two lines "a" and "b", pos 1 gives 2, pos 2 gives 3, and pos
    // 4, the end, gives 4, the line after the last.
    const auto before = std::count(pasted.text.begin(),
                                   pasted.text.begin() + static_cast<std::ptrdiff_t>(pos), '\n');
    return pasted.first_line + static_cast<int>(before);
}
