/*
 * Reads a schedule and its numbered roster into one sheet and answers the questions the writers
 * ask of it. The schedule comes first in the input, and its number of pairs says how many roster
 * lines to take; the levels are worked out once those lines are in, since a level's values depend
 * on the whole roster. make_sheet then settles the counts of rounds and tables that the loops here
 * run over. The queries leave the sheet unchanged, count pairs, rounds and tables from 1, and
 * share one notion of a bye, which rests on the ascending list of bye numbers.
 */
#include "sheet.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "common/subr.h"
#include "pairseat/roster.h"
#include "pairseat/roster_tags.h"

namespace {

// Gives a country the next free number when its name is new, else the number it already has:
// Norway, Sweden, Norway yield 0, 1, 0. The size is taken before the insertion, so the number is
// also the index at which the name is appended to r.countries; the two must grow together.
int country_number(numbered_roster& r, std::unordered_map<std::string, int>& known,
                   std::string_view name)
{
    auto [at, added] = known.try_emplace(std::string(name), static_cast<int>(known.size()));
    if (added)
        r.countries.emplace_back(name);
    return at->second;
}

// A roster that goes on after its last pair is a numbering of another event, or
// one with a pair too many: the director must hear of it. Blank lines are fine.
void refuse_extra_line(input& in, int npairs)
{
    read_line(in);
    if (peek_byte(in) == end_of_input)
        return;
    std::string shown;
    for (int c = peek_byte(in); c != end_of_input && c != '\n' && c != '\r' && c != '\0';
         c = peek_byte(in)) {
        // Bounds the text quoted in the message, however long the extra line is.
        if (shown.size() == max_roster_line)
            break;
        shown += static_cast<char>(c);
        skip_byte(in);
    }
    error(npairs == 0 ? "Roster line for a schedule without pairs: " + shown
                      : "Roster line after pair " + std::to_string(npairs) +
                            ", the schedule's last, is one too many: " + shown);
}

// Every level's values, from the lines' tails and countries; a level that no
// line carries is warned of, every pair being alone there.
void read_levels(numbered_roster& r, const std::vector<std::string>& tails,
                 const std::vector<std::string>& levels)
{
    // tails[i] must belong to r.pairs[i]. The binary search needs r.byes ascending, which holds
    // because the caller appends the numbers as k rises.
    std::vector<level_line> lines;
    for (std::size_t i = 0; i < r.pairs.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        lines.push_back({r.countries[static_cast<std::size_t>(r.pairs[i].country)], tails[i],
                         std::binary_search(r.byes.begin(), r.byes.end(), k)});
    }
    for (const std::string& level : levels) {
        r.levels.push_back(values_at(level, lines));
        const std::string unused = unused_level_warning(r.levels.back(), r.pairs.size());
        if (!unused.empty())
            r.warnings.push_back(unused);
    }
}

}  // namespace

numbered_roster read_numbered_roster(input& in, int npairs, const std::vector<std::string>& levels)
{
    numbered_roster r;
    std::unordered_map<std::string, int> known;
    roster_line line;
    roster_fields fields;
    tag_warnings warnings;
    const std::vector<std::string> keys = level_tag_keys(levels);
    std::vector<std::string> tails;
    for (int k = 1; k <= npairs; ++k) {
        if (!read_roster_fields(in, line, k, fields))
            error("Pair " + std::to_string(k) + " missing: the roster ends after " +
                  std::to_string(k - 1) + " of the schedule's " + std::to_string(npairs) +
                  " pairs");
        if (read_pair_tags(fields.tail, {k, line_text(line)}, warnings, keys).bye)
            r.byes.push_back(k);
        numbered_pair& p = r.pairs.emplace_back();
        p.name1 = fields.name1;
        p.name2 = fields.name2;
        p.country = country_number(r, known, fields.country);
        // Copied, since line and fields are used again for the next pair while the levels need
        // every tail at the end.
        tails.emplace_back(fields.tail);
    }
    refuse_extra_line(in, npairs);
    // Must come before read_levels, which appends its own warnings; a later assignment would
    // overwrite them.
    r.warnings = std::move(warnings.lines);
    read_levels(r, tails, levels);
    return r;
}

namespace {

// Whether line k is a roster line whose tags make its pair a bye; tags that do
// not read stop as in the roster.
bool tagged_bye(std::string_view line, int k)
{
    roster_fields fields;
    if (!split_roster_fields(line, fields))
        return false;
    tag_warnings ignored;  // the check is the schedule's, not the roster's
    return read_pair_tags(fields.tail, {k, line}, ignored).bye;
}

}  // namespace

// Collects one line at a time, byte by byte, and stops after npairs lines, leaving the rest of the
// input unread. A line that is no roster line still uses up its number, so k stays the line's
// position.
std::vector<int> byes_after_schedule(input& in, int npairs)
{
    std::vector<int> byes;
    std::string line;
    int k = 1;
    for (int c = peek_byte(in); c != end_of_input && k <= npairs; c = peek_byte(in)) {
        skip_byte(in);
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (tagged_bye(line, k))
            byes.push_back(k);
        line.clear();
        ++k;
    }
    // A last line without a newline is still pending when the input ends. After npairs complete
    // lines k is npairs + 1 and nothing is left to judge.
    if (k <= npairs && tagged_bye(line, k))
        byes.push_back(k);
    return byes;
}

sheet make_sheet(schedule_meetings sched, numbered_roster roster)
{
    sheet s;
    s.sched = std::move(sched);
    s.roster = std::move(roster);
    // The reader takes no meeting when a round has no tables, whatever the rounds.
    const bool any = s.sched.info.meetings > 0 && s.sched.info.rounds > 0;
    // Both counts become 0 together, so loops over rounds or tables do nothing and meeting_at is
    // not asked for a meeting that does not exist.
    s.rounds = any ? s.sched.info.rounds : 0;
    s.tables = any ? s.sched.info.meetings : 0;
    return s;
}

sheet read_sheet(input& in, const std::vector<std::string>& levels)
{
    schedule_meetings sched = read_schedule_meetings(in);
    numbered_roster roster = read_numbered_roster(in, sched.npairs, levels);
    return make_sheet(std::move(sched), std::move(roster));
}

bool is_bye(const sheet& s, int number)
{
    return std::binary_search(s.roster.byes.begin(), s.roster.byes.end(), number);
}

bool table_in_use(const sheet& s, int t)
{
    for (int r = 1; r <= s.rounds; ++r)
        if (!with_bye(s, meeting_at(s, r, t)))
            return true;
    return false;
}

// A counting sort: count each pair's meetings, turn the counts into end positions, then place the
// meetings. With two tables and the meetings 1-2, 3-4, 1-3, 2-4, the counts of pairs 1 to 4 are 2
// each and the ends 2, 4, 6, 8. Placing moves each end down to its start, 0, 2, 4, 6, and pair 1
// gets the slots 0 and 2, table 1 in both rounds.
pair_index index_pairs(const sheet& s)
{
    const auto& numbers = s.sched.numbers;
    const std::size_t meetings = numbers.size() / 2;
    // A pair that meets itself is at that table once; a meeting with a bye is none.
    const auto plays = [&](std::size_t m) {
        return !with_bye(s, {numbers[2 * m], numbers[2 * m + 1]});
    };
    pair_index x;
    // Two more than the pairs: index 0 stays unused, and the last pair p still has a start[p + 1]
    // to end its range.
    x.start.assign(static_cast<std::size_t>(pair_count(s)) + 2, 0);
    for (std::size_t m = 0; m < meetings; ++m) {
        if (!plays(m))
            continue;
        ++x.start[static_cast<std::size_t>(numbers[2 * m])];
        if (numbers[2 * m + 1] != numbers[2 * m])
            ++x.start[static_cast<std::size_t>(numbers[2 * m + 1])];
    }
    // After the running sums start[p] is one past pair p's last slot; the filling below decrements
    // it before each write. Both passes must skip the same meetings, or the ranges would run into
    // each other.
    for (std::size_t p = 1; p < x.start.size(); ++p)
        x.start[p] += x.start[p - 1];
    // Filled from the back, so that each pair's meetings end up in round order.
    x.slots.resize(x.start.back());
    for (std::size_t m = meetings; m-- > 0;) {
        if (!plays(m))
            continue;
        const auto a = static_cast<std::size_t>(numbers[2 * m]);
        const auto b = static_cast<std::size_t>(numbers[2 * m + 1]);
        x.slots[--x.start[a]] = static_cast<std::uint32_t>(m);
        if (b != a)
            x.slots[--x.start[b]] = static_cast<std::uint32_t>(m);
    }
    return x;
}

// Meetings with a bye are tested like the others. A single meeting within one group is enough to
// refuse directions for the whole schedule.
bool has_directions(const sheet& s)
{
    const std::vector<int>& sizes = s.sched.info.groupsize;
    if (sizes.size() != 2 || s.sched.numbers.empty())
        return false;
    const auto first_group = [&](std::int32_t p) { return p <= sizes[0]; };
    for (std::size_t k = 0; k + 1 < s.sched.numbers.size(); k += 2)
        if (first_group(s.sched.numbers[k]) == first_group(s.sched.numbers[k + 1]))
            return false;
    return true;
}

// Reads the first group's size unchecked, so ask has_directions first: it is true only when there
// are two groups.
std::string_view direction_of(const sheet& s, int number)
{
    return number <= s.sched.info.groupsize[0] ? "N-S" : "E-W";
}

std::vector<player_entry> players_by_name(const sheet& s)
{
    std::vector<player_entry> players;
    std::vector<int> first_table(static_cast<std::size_t>(pair_count(s)) + 1, 0);
    // Runs from the last table down, so that a pair standing at several tables in round 1 keeps
    // the lowest. A pair that meets a bye keeps 0.
    for (int t = s.rounds > 0 ? s.tables : 0; t >= 1; --t) {
        const meeting m = meeting_at(s, 1, t);
        if (with_bye(s, m))
            continue;
        first_table[static_cast<std::size_t>(m.first)] = t;
        first_table[static_cast<std::size_t>(m.second)] = t;
    }
    for (int p = 1; p <= pair_count(s); ++p) {
        if (is_bye(s, p))
            continue;
        const int table = first_table[static_cast<std::size_t>(p)];
        // The entries hold views of the names in the roster, so the sheet must outlive the list.
        players.push_back({pair_of(s, p).name1, p, table});
        players.push_back({pair_of(s, p).name2, p, table});
    }
    // The entries were added by rising pair number, and a stable sort keeps that order among equal
    // names.
    std::stable_sort(players.begin(), players.end(),
                     [](const player_entry& a, const player_entry& b) { return a.name < b.name; });
    return players;
}

// Starts at 1 so that 0 takes one digit; 9 gives 1, 10 gives 2 and 100 gives 3.
int digits(std::int64_t value)
{
    int n = 1;
    for (; value >= 10; value /= 10)
        ++n;
    return n;
}

namespace {

// Two pairs that are both alone carry the same marker, so it is ruled out before the values are
// compared; a pair that meets itself does not count either.
bool compatriots(const level_values& level, meeting m)
{
    return m.first != m.second && value_of(level, m.first) != alone_at_level &&
           value_of(level, m.first) == value_of(level, m.second);
}

}  // namespace

// Rounds form the outer loop, so each value's list has its rounds ascending; the text report takes
// the last entry as the latest round.
std::vector<std::vector<std::pair<int, int>>> compatriot_meetings(const sheet& s,
                                                                  const level_values& level)
{
    std::vector<std::vector<std::pair<int, int>>> found(level.values.size());
    for (int r = 1; r <= s.rounds; ++r)
        for (int t = 1; t <= s.tables; ++t) {
            const meeting m = meeting_at(s, r, t);
            if (compatriots(level, m))
                found[static_cast<std::size_t>(value_of(level, m.first))].emplace_back(r, t);
        }
    return found;
}

std::vector<std::vector<int>> numbers_by_value(const sheet& s, const level_values& level)
{
    std::vector<std::vector<int>> numbers(level.values.size());
    for (int p = 1; p <= pair_count(s); ++p)
        if (value_of(level, p) != alone_at_level)
            numbers[static_cast<std::size_t>(value_of(level, p))].push_back(p);
    return numbers;
}
