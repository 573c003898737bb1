#include "web/roster_paste.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/subr.h"

namespace {

// One line of the roster as the box holds it: a quoted cell may run over several
// lines of the box.
struct box_record {
    std::vector<std::string> cells;
    std::string_view raw;  // as typed, without the line end
    int line = 0;          // the box line of its first byte
    int next = 0;          // the box line after it
    const char* problem = nullptr;
};

struct record_reader {
    std::string_view box;
    char separator = ',';
    std::size_t pos = 0;
    int line = 1;
};

// A line end at pos: CR LF, LF and a lone CR each end one line. Steps over it.
bool take_line_end(record_reader& r)
{
    const char c = r.box[r.pos];
    if (c != '\n' && c != '\r')
        return false;
    const bool crlf = c == '\r' && r.pos + 1 < r.box.size() && r.box[r.pos + 1] == '\n';
    r.pos += crlf ? 2 : 1;
    ++r.line;
    return true;
}

// The rest of a quoted cell, after its opening quote: a doubled quote stands for
// one, the next single quote closes the cell.
void read_quoted(record_reader& r, box_record& rec)
{
    std::string& cell = rec.cells.back();
    while (r.pos < r.box.size()) {
        if (r.box[r.pos] == '"') {
            if (r.pos + 1 >= r.box.size() || r.box[r.pos + 1] != '"') {
                ++r.pos;
                return;
            }
            cell += '"';
            r.pos += 2;
        } else if (take_line_end(r)) {
            cell += '\n';
            if (rec.problem == nullptr)
                rec.problem = "a cell holds a line end, which a roster line cannot carry";
        } else {
            cell += r.box[r.pos++];
        }
    }
    rec.problem = "a quote opened in this line is never closed";
}

// The next record; a quote opens a quoted cell only at the start of a cell, and
// stands for itself anywhere else.
box_record read_record(record_reader& r)
{
    box_record rec;
    rec.line = r.line;
    rec.cells.emplace_back();
    const std::size_t start = r.pos;
    std::size_t end = r.box.size();
    bool cell_start = true;
    while (r.pos < r.box.size()) {
        const char c = r.box[r.pos];
        if (c == '\n' || c == '\r') {
            end = r.pos;
            take_line_end(r);
            rec.next = r.line;
            break;
        }
        ++r.pos;
        if (c == r.separator) {
            rec.cells.emplace_back();
            cell_start = true;
            continue;
        }
        if (c == '"' && cell_start)
            read_quoted(r, rec);
        else
            rec.cells.back() += c;
        cell_start = false;
    }
    rec.raw = r.box.substr(start, end - start);
    if (rec.next == 0)  // the box ends within the line
        rec.next = r.line + 1;
    return rec;
}

std::vector<box_record> box_records(std::string_view box, char separator)
{
    std::vector<box_record> records;
    record_reader r{box, separator};
    while (r.pos < box.size())
        records.push_back(read_record(r));
    return records;
}

bool blank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return is_white_space(c); });
}

// A first line whose third cell, the id, holds no digit: a header row.
bool header_row(const box_record& rec)
{
    const std::string id = rec.cells.size() > 2 ? rec.cells[2] : std::string();
    return std::none_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view trimmed(std::string_view cell)
{
    while (!cell.empty() && is_white_space(cell.front()))
        cell.remove_prefix(1);
    while (!cell.empty() && is_white_space(cell.back()))
        cell.remove_suffix(1);
    return cell;
}

// The key that a header cell after the country gives its column: the cell in
// lower case, without white space around it; empty for an empty heading.
std::string column_key(std::string_view heading)
{
    std::string key(trimmed(heading));
    for (char& c : key)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return key;
}

// The tag keys of the columns after the country, from the header row.
std::vector<std::string> tag_keys(const box_record& header)
{
    std::vector<std::string> keys;
    for (std::size_t k = 4; k < header.cells.size(); ++k)
        keys.push_back(column_key(header.cells[k]));
    return keys;
}

// Each cell of a named column as its tag, key=cell.
void tag_cells(box_record& rec, const std::vector<std::string>& keys)
{
    for (std::size_t k = 4; k < rec.cells.size() && k - 4 < keys.size(); ++k) {
        const std::string& key = keys[k - 4];
        const std::string_view cell = trimmed(rec.cells[k]);
        if (key.empty() || cell.empty() || cell.starts_with(key + "="))
            continue;
        rec.cells[k] = key + "=" + std::string(cell);
    }
}

// The cells as one roster line, or what stops them from being one.
const char* roster_line(const box_record& rec, std::string& text)
{
    const char* problem = rec.problem;
    for (std::size_t k = 0; k < rec.cells.size(); ++k) {
        if (k > 0)
            text += ',';
        text += rec.cells[k];
        if (problem == nullptr && rec.cells[k].find(',') != std::string::npos)
            problem = "a cell holds a comma, which a roster line cannot carry";
    }
    text += '\n';
    return problem;
}

}  // namespace

pasted_roster paste_roster(std::string_view box, int pairs)
{
    pasted_roster pasted;
    // The schedule reader skips white space before the first roster line.
    std::size_t start = 0;
    while (start < box.size() && is_white_space(box[start]))
        ++start;
    pasted.tab_separated = box.find('\t', start) != std::string_view::npos;
    std::vector<box_record> records = box_records(box, pasted.tab_separated ? '\t' : ',');
    while (!records.empty() && blank(records.back().raw) && records.back().problem == nullptr)
        records.pop_back();
    auto first = std::find_if(records.begin(), records.end(), [](const box_record& rec) {
        return !blank(rec.raw) || rec.problem != nullptr;
    });
    std::vector<std::string> keys;
    if (records.end() - first == std::int64_t{pairs} + 1 && header_row(*first)) {
        pasted.header_skipped = true;
        keys = tag_keys(*first);
        ++first;
    }
    for (const std::string& key : keys)
        if (!key.empty())
            pasted.tag_columns.push_back(key);
    for (auto rec = first; rec != records.end(); ++rec) {
        pasted.box_lines.push_back(rec->line);
        tag_cells(*rec, keys);
        const char* problem = roster_line(*rec, pasted.text);
        if (problem != nullptr && pasted.bad_line == 0) {
            pasted.bad_line = rec->line;
            pasted.problem = problem;
        }
    }
    pasted.next_line = records.empty() ? 1 : records.back().next;
    return pasted;
}

int box_line(const pasted_roster& pasted, std::size_t pos)
{
    pos = std::min(pos, pasted.text.size());
    const auto before = static_cast<std::size_t>(std::count(
        pasted.text.begin(), pasted.text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    return before < pasted.box_lines.size() ? pasted.box_lines[before] : pasted.next_line;
}

namespace {

constexpr std::array<std::string_view, 5> csv_heading{"pair", "name1", "name2", "id", "country"};

bool is_csv_heading(const box_record& rec)
{
    return rec.cells.size() >= csv_heading.size() &&
           std::equal(csv_heading.begin(), csv_heading.end(), rec.cells.begin());
}

// A cell as the page's CSV holds it, without the apostrophe that keeps a
// spreadsheet from taking it for a formula.
std::string downloaded_cell(const std::string& cell)
{
    const bool guarded = cell.size() > 1 && cell[0] == '\'' &&
                         std::string_view("=+-@\t\r").find(cell[1]) != std::string_view::npos;
    return guarded ? cell.substr(1) : cell;
}

[[noreturn]] void csv_error(std::string_view name, const box_record& rec, const std::string& what)
{
    error(std::string(name) + " line " + std::to_string(rec.line) + " " + what);
}

// The pair number in the row's first cell, one of 1 to rows.
std::size_t row_number(std::string_view name, const box_record& rec, std::size_t rows)
{
    const std::string& cell = rec.cells[0];
    const bool digits = !cell.empty() && cell.size() <= 6 &&
                        cell.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t k = digits ? static_cast<std::size_t>(std::stoul(cell)) : 0;
    if (k < 1 || k > rows)
        csv_error(name, rec,
                  "has \"" + cell + "\" in its pair column, not a pair number from 1 to " +
                      std::to_string(rows));
    return k;
}

}  // namespace

csv_numbering numbering_from_csv(std::string_view file, std::string_view name)
{
    std::vector<box_record> records = box_records(file, ',');
    while (!records.empty() && blank(records.back().raw) && records.back().problem == nullptr)
        records.pop_back();
    if (records.empty() || !is_csv_heading(records.front()))
        return {};
    const std::size_t rows = records.size() - 1;
    std::vector<std::string> lines(rows);
    std::vector<int> row_of(rows + 1, 0);
    for (std::size_t r = 1; r < records.size(); ++r) {
        box_record& rec = records[r];
        const std::size_t k = row_number(name, rec, rows);
        if (row_of[k] != 0)
            csv_error(name, rec,
                      "holds pair number " + std::to_string(k) + " again, as line " +
                          std::to_string(row_of[k]) + " does");
        row_of[k] = rec.line;
        rec.cells.erase(rec.cells.begin());
        for (std::string& cell : rec.cells)
            cell = downloaded_cell(cell);
        if (const char* problem = roster_line(rec, lines[k - 1]))
            csv_error(name, rec, std::string("bad format: ") + problem);
    }
    csv_numbering csv{true, {}};
    for (const std::string& line : lines)
        csv.text += line;
    return csv;
}
