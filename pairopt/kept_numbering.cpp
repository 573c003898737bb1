/*
 * Opens and reads an earlier numbering, then finds for each pair of today's roster the number it
 * held there. A pair's number is nowhere written in the file: it is the position of its line, so
 * the reader refuses anything that would shift the lines, such as a blank one between pairs. The
 * matching relies on that and on the reader having refused duplicates. Input that breaks a rule
 * ends in error() with a message, not in a return value.
 */
#include "pairopt/kept_numbering.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <tuple>

#include "common/subr.h"

namespace {

using pair_key = std::tuple<std::string, std::string, int>;

// Reading uses this key to find duplicates and matching uses it to find the roster's pairs, so
// both must build it from the same three fields.
pair_key key_of(const kept_line& l) { return {l.name1, l.name2, l.id}; }

std::string pair_text(const kept_line& l)
{
    return l.name1 + "," + l.name2 + "," + std::to_string(l.id);
}

[[noreturn]] void line_error(std::string_view name, std::size_t line, std::string_view what)
{
    error(std::string(name) + " line " + std::to_string(line) + " " + std::string(what));
}

// name1,name2,id,country as a roster line holds them; what follows the country
// (tags) is not the numbering's.
bool parse_line(std::string_view text, kept_line& l)
{
    roster_fields fields;
    // The test for a NUL byte comes first, so such a line never reaches the split.
    if (text.find('\0') != std::string_view::npos || !split_roster_fields(text, fields))
        return false;
    l = {std::string(fields.name1), std::string(fields.name2), decimal_value(fields.id)};
    return true;
}

bool is_blank(std::string_view text)
{
    // An empty line counts as blank too, since all_of holds for an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return is_white_space(c); });
}

// The group, counted from 1, that holds the pair number.
int group_of_number(const schedule& s, int number)
{
    // Running total of the group sizes, which is the last number of the group just added. With
    // sizes 4, 4 and 8, number 6 is above 4 but within 8, so it lies in group 2; a number above 16
    // gives 0.
    int before = 0;
    for (std::size_t g = 0; g < s.info.groupsize.size(); ++g) {
        before += s.info.groupsize[g];
        if (number <= before)
            return static_cast<int>(g) + 1;
    }
    return 0;
}

}  // namespace

int open_kept_file(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    // A folder can be opened read-only without an error, so it has to be recognised by its mode.
    // That success leaves no errno to report, hence EISDIR below.
    if (fd < 0 || ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int cause = fd < 0 ? errno : EISDIR;
        if (fd >= 0)
            ::close(fd);
        error("cannot read the numbering to keep, " + path + ": " + std::strerror(cause));
    }
    // The descriptor is still open here and passes to the caller.
    return fd;
}

kept_numbering read_kept_numbering(input& in, std::string_view name, int most_lines)
{
    kept_numbering kept{std::string(name), {}};
    std::map<pair_key, std::size_t> line_of;
    roster_line line;
    std::size_t blank_at = 0;  // the first of the blank lines read since the last pair
    // k counts blank lines as well. As no pair may follow a blank line, k is still the pair number
    // of every line stored.
    for (std::size_t k = 1; read_roster_line(in, line); ++k) {
        const bool too_long = line.too_long;
        const std::string text(line_text(line));
        if (!too_long && is_blank(text)) {
            blank_at = blank_at == 0 ? k : blank_at;
            continue;
        }
        kept_line l;
        if (blank_at != 0)
            line_error(name, blank_at, "bad format: a blank line before the last pair");
        // The quoted text stops at the first NUL or at max_roster_line characters; without a NUL,
        // find gives npos and the limit decides.
        if (too_long || !parse_line(text, l))
            line_error(name, k,
                       "bad format: " + text.substr(0, std::min(text.find('\0'), max_roster_line)));
        if (static_cast<std::int64_t>(k) > most_lines)
            line_error(name, k,
                       "is beyond the schedule's " + std::to_string(most_lines) +
                           " pair numbers: the file was written for a larger field");
        kept.lines.push_back(std::move(l));
        // The key comes from the stored copy because `l` has been moved from. On a duplicate,
        // emplace leaves the first entry in place, so at->second is the earlier line.
        const auto [at, fresh] = line_of.emplace(key_of(kept.lines.back()), k);
        if (!fresh)
            line_error(name, k,
                       "names the pair of line " + std::to_string(at->second) +
                           " again: " + pair_text(kept.lines.back()));
    }
    if (kept.lines.empty())
        error(std::string(name) + " holds no pair");
    return kept;
}

std::vector<int> match_kept_numbers(const kept_numbering& kept, const schedule& s, const roster& r)
{
    std::map<pair_key, int> number_of;
    for (std::size_t k = 0; k < kept.lines.size(); ++k)
        number_of.emplace(key_of(kept.lines[k]), static_cast<int>(k) + 1);
    std::vector<int> numbers;
    // One slot more than there are lines, so that it can be indexed by pair number from 1.
    std::vector<bool> taken(kept.lines.size() + 1, false);
    for (const pair& q : r.pairs) {
        const auto found = number_of.find({q.name1, q.name2, q.id});
        const int k = found == number_of.end() ? 0 : found->second;
        // Added before the checks, so that the result has one entry per roster pair, 0 included,
        // in the roster's order.
        numbers.push_back(k);
        if (k == 0)
            continue;
        const kept_line& l = kept.lines[static_cast<std::size_t>(k - 1)];
        if (taken[static_cast<std::size_t>(k)])
            line_error(kept.name, static_cast<std::size_t>(k),
                       "holds a pair that the roster enters twice: " + pair_text(l));
        taken[static_cast<std::size_t>(k)] = true;
        // The kept number must lie in the range of the group the pair is entered in now. If that
        // group has numbers 5 to 8, a kept number 3 stops the run.
        if (k < q.first || k > q.last)
            line_error(kept.name, static_cast<std::size_t>(k),
                       "gives pair number " + std::to_string(k) + " of group " +
                           std::to_string(group_of_number(s, k)) + " to " + pair_text(l) +
                           ", which the roster enters in group " +
                           std::to_string(group_of_number(s, q.first)));
    }
    return numbers;
}
