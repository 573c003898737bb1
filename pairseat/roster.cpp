#include "roster.h"

#include <algorithm>
#include <memory>

#include "common/subr.h"

bool read_roster_line(input& in, roster_line& line)
{
    line.bytes.clear();
    line.too_long = false;
    if (peek_byte(in) == end_of_input)
        return false;
    for (;;) {
        int c = peek_byte(in);
        if (c == end_of_input)
            break;
        if (c == '\n') {
            skip_byte(in);
            line.bytes += '\n';
            break;
        }
        // One byte more than a line may hold, so that a carriage return there can
        // still turn out to be part of the line end.
        if (line.bytes.size() > max_roster_line) {
            line.too_long = true;
            return true;
        }
        line.bytes += static_cast<char>(c);
        skip_byte(in);
    }
    // Rosters exported from spreadsheets end their lines with a carriage return
    // and a line feed; the carriage return is line end, not part of the country.
    std::size_t end = line.bytes.size();
    bool feed = end > 0 && line.bytes[end - 1] == '\n';
    std::size_t text = feed ? end - 1 : end;
    if (text > 0 && line.bytes[text - 1] == '\r') {
        line.bytes.erase(text - 1, 1);
        --text;
    }
    line.too_long = text > max_roster_line;
    return true;
}

namespace {

// Splits name1,name2,id,country: the first three fields each end at a comma, the
// country at a comma, the line feed or the end of the line; what follows the
// country, up to the line feed, is its tail. No field may be empty.
bool parse_roster_line(std::string_view line, roster_fields& fields)
{
    std::string_view* const first_three[3] = {&fields.name1, &fields.name2, &fields.id};
    std::size_t pos = 0;
    for (std::string_view* field : first_three) {
        std::size_t end = line.find(',', pos);
        if (end == std::string_view::npos || end == pos)
            return false;
        *field = line.substr(pos, end - pos);
        pos = end + 1;
    }
    std::size_t end = std::min(line.find_first_of(",\n", pos), line.size());
    if (end == pos)
        return false;
    fields.country = line.substr(pos, end - pos);
    fields.tail = line.substr(end, std::min(line.find('\n', end), line.size()) - end);
    return true;
}

bool holds_digit(std::string_view text)
{
    return text.find_first_of("0123456789") != std::string_view::npos;
}

[[noreturn]] void bad_format(int position, std::string_view shown)
{
    error("Pair " + std::to_string(position) + " bad format: " + std::string(shown));
}

}  // namespace

bool split_roster_fields(std::string_view line, roster_fields& fields)
{
    return parse_roster_line(line, fields);
}

bool read_roster_fields(input& in, roster_line& line, int position, roster_fields& fields)
{
    if (!read_roster_line(in, line))
        return false;
    std::string_view bytes = line.bytes;
    // A line too long, or with a NUL byte, which cannot stand in a text of the
    // output nor in the message, is refused, shown as far as it was read and
    // can be shown.
    const std::size_t nul = bytes.find('\0');
    if (line.too_long || nul != std::string_view::npos)
        bad_format(position, bytes.substr(0, std::min(nul, max_roster_line)));
    if (!parse_roster_line(bytes, fields))
        bad_format(position, bytes);
    return true;
}

void read_pairs(input& in, roster& r, int count, int first, int last)
{
    roster_line line;
    roster_fields fields;
    for (int i = 1; i <= count; ++i) {
        if (!read_roster_fields(in, line, i, fields))
            bad_format(i, "");
        if (r.pairs.empty() && !holds_digit(fields.id))
            r.header_like_line = line_text(line);
        enter_pair(r, fields.country, fields.name1, fields.name2, fields.id, first, last);
        if (!fields.tail.empty()) {
            r.pairs.back().tail = fields.tail;
            r.pairs.back().tagged_line = line_text(line);
        }
    }
}

void enter_pair(roster& r, std::string_view country_text, std::string_view name1,
                std::string_view name2, std::string_view id_text, int first, int last)
{
    country* home = nullptr;
    for (int i = 0; i < r.ncountries; ++i) {
        if (r.countries[i].name == country_text) {
            home = &r.countries[i];
            break;
        }
    }
    if (home == nullptr) {
        if (r.ncountries == max_countries)
            error("Too many countries");
        home = &r.countries[r.ncountries];
        home->name = string_copy(country_text);
        r.country_refs[r.ncountries].country = home;
        ++r.ncountries;
    }
    pair& p = r.pairs.emplace_back();
    p.name1 = string_copy(name1);
    p.name2 = string_copy(name2);
    p.id = decimal_value(id_text);
    p.first = first;
    p.last = last;
    p.next = home->pairs;
    p.country = home;
    home->pairs = &p;
    ++home->npairs;
}

void read_roster(input& in, const std::vector<int>& groupsize, roster& r)
{
    int before = 0;  // the pair numbers of the groups read so far
    for (int size : groupsize) {
        read_pairs(in, r, size, before + 1, before + size);
        before += size;
    }
    init_numbering(r, before);
}

std::string header_warning(const roster& r)
{
    if (r.header_like_line.empty())
        return "";
    return "the first roster line looks like a column header, but was read as a pair: " +
           r.header_like_line;
}

namespace {

constexpr std::string_view blanks = " \t\r\n\v\f";

bool is_blank(std::string_view line) { return line.find_first_not_of(blanks) == line.npos; }

// The line as a warning shows it: without its line end, and no further than a
// roster line may go or a NUL byte.
std::string shown_line(std::string_view line)
{
    line = line.substr(0, std::min(line.find_first_of(std::string_view("\r\n\0", 3)), line.size()));
    return std::string(line.substr(0, max_roster_line));
}

// The next line of the text from pos on, its line feed included.
std::string_view next_line(std::string_view text, std::size_t& pos)
{
    const std::size_t end = std::min(text.find('\n', pos), text.size() - 1) + 1;
    const std::string_view line = text.substr(pos, end - pos);
    pos = end;
    return line;
}

}  // namespace

unread_lines read_unread_lines(input& in)
{
    unread_lines unread;
    std::string line;  // the line under way, kept only until the first is found
    bool blank = true;
    auto line_end = [&] {
        if (!blank && unread.count++ == 0)
            unread.first = shown_line(line);
        line.clear();
        blank = true;
    };
    for (int c = peek_byte(in); c != end_of_input; c = peek_byte(in)) {
        skip_byte(in);
        if (c == '\n') {
            line_end();
            continue;
        }
        blank = blank && blanks.find(static_cast<char>(c)) != blanks.npos;
        if (unread.count == 0 && line.size() <= max_roster_line)
            line += static_cast<char>(c);
    }
    line_end();
    return unread;
}

std::string unread_warning(const unread_lines& unread, long long npairs)
{
    if (unread.count == 0)
        return "";
    const bool one = unread.count == 1;
    return std::to_string(unread.count) + (one ? " line" : " lines") +
           " after the last of the schedule's " + std::to_string(npairs) +
           (npairs == 1 ? " pair " : " pairs ") + (one ? "was" : "were") +
           " not read, the first: " + unread.first;
}

bool starts_with_header_row(std::string_view text, long long npairs)
{
    long long lines = 0;  // up to the last line that is not blank
    long long seen = 0;
    std::string_view first;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::string_view line = next_line(text, pos);
        if (++seen == 1)
            first = line;
        if (!is_blank(line))
            lines = seen;
    }
    roster_fields fields;
    return lines == npairs + 1 && parse_roster_line(first, fields) && !holds_digit(fields.id);
}

std::string skipped_header_warning(std::string_view text)
{
    std::size_t pos = 0;
    return "the first roster line is a column header, one line more than the schedule's "
           "pairs, and was skipped: " +
           shown_line(next_line(text, pos));
}

namespace {

// All that is left of the input.
std::string rest_of_input(input& in)
{
    std::string text;
    while (peek_byte(in) != end_of_input) {
        text.append(in.bytes, in.pos);
        in.pos = in.bytes.size();
    }
    return text;
}

}  // namespace

std::vector<std::string> read_roster_warned(input& in, const std::vector<int>& groupsize, roster& r,
                                            roster_reading how)
{
    std::vector<std::string> warnings;
    auto warn = [&](std::string warning) {
        if (!warning.empty())
            warnings.push_back(std::move(warning));
    };
    if (!how.to_the_end) {
        read_roster(in, groupsize, r);
        warn(header_warning(r));
        return warnings;
    }
    const std::string text = rest_of_input(in);
    input lines = input_from_text(text);
    long long npairs = 0;
    for (int size : groupsize)
        npairs += size;
    if (how.skip_header && starts_with_header_row(text, npairs)) {
        warn(skipped_header_warning(text));
        next_line(text, lines.pos);
    }
    read_roster(lines, groupsize, r);
    warn(header_warning(r));
    warn(unread_warning(read_unread_lines(lines), npairs));
    return warnings;
}

void init_numbering(roster& r, int n)
{
    const std::size_t entries = static_cast<std::size_t>(n) + 1;
    r.currentnumbering.assign(entries, nullptr);
    r.bestnumbering.assign(entries, nullptr);
    r.totalpairs = n;
}

void clear_numbering(roster& r)
{
    std::fill(r.currentnumbering.begin() + 1, r.currentnumbering.end(), nullptr);
}

void save_numbering(roster& r)
{
    std::copy(r.currentnumbering.begin() + 1, r.currentnumbering.end(),
              r.bestnumbering.begin() + 1);
}

void output_numbering(const roster& r, output& out, roster_tails tails)
{
    for (int k = 1; k <= r.totalpairs; ++k) {
        const pair* p = r.bestnumbering[static_cast<std::size_t>(k)];
        if (p == nullptr)
            invariant_failed("no numbering to write: pair number " + std::to_string(k) +
                             " is free");
        put_text(out, p->name1);
        put_char(out, ',');
        put_text(out, p->name2);
        put_char(out, ',');
        put_number(out, p->id);
        put_char(out, ',');
        put_text(out, p->country->name);
        if (tails == roster_tails::kept)
            put_text(out, p->tail);
        put_char(out, '\n');
    }
}

void write_numbering(const roster& r, output& out, roster_tails tails)
{
    // A writer's buffer of 64 kB belongs on the heap, not on the stack.
    const auto whole = std::make_unique<output>();
    open_kept_output(*whole);
    output_numbering(r, *whole, tails);
    flush_output(*whole);
    write_at_once(out, whole->kept);
}
