// What the sheets are made from: the meetings of a schedule in round and table
// order, and a numbered roster, line k being the pair with pair number k.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/input.h"
#include "pairseat/levels.h"
#include "pairseat/schedule.h"

struct numbered_pair {
    std::string name1;
    std::string name2;
    int country = 0;  // index into numbered_roster::countries
};

struct numbered_roster {
    std::vector<numbered_pair> pairs;    // pair number k at index k - 1
    std::vector<std::string> countries;  // in the order of their lowest pair number
    // The pair numbers of the lines tagged bye=yes, ascending: the empty places
    // of an odd field, nobody's compatriots. The pair that meets one sits out.
    std::vector<int> byes;
    // The levels by which the pairs are kept apart, in order of priority; of_line
    // of pair number k at index k - 1.
    std::vector<level_values> levels;
    // One for each unknown tag, and one for each level that no line carries.
    std::vector<std::string> warnings;
};

struct sheet {
    schedule_meetings sched;
    numbered_roster roster;
    int rounds = 0;  // rounds with tables: 0 when the schedule has no tables
    int tables = 0;  // tables per round
};

// One meeting: the two pair numbers as the schedule writes them at the table.
struct meeting {
    int first = 0;
    int second = 0;
};

// Reads exactly npairs roster lines, line k for pair number k, whatever the groups;
// after them only white space may follow. A missing line names the first missing
// pair number, a badly formed one (its tags included) its pair number and the
// line, an extra line is refused with the line shown. The tags of the levels
// are known keys, read once a line.
numbered_roster read_numbered_roster(input& in, int npairs,
                                     const std::vector<std::string>& levels = default_levels());

// The byes of a numbered roster after the schedule, for the check of the
// schedule, which reads no roster: line k tagged bye=yes makes pair k a bye.
// Lines that are no roster lines are passed over; tags that do not read stop as
// in read_numbered_roster.
std::vector<int> byes_after_schedule(input& in, int npairs);

// Ties a schedule and its numbered roster together.
sheet make_sheet(schedule_meetings sched, numbered_roster roster);

// Reads a schedule followed by its numbered roster.
sheet read_sheet(input& in, const std::vector<std::string>& levels = default_levels());

inline int pair_count(const sheet& s) { return s.sched.npairs; }

// The meeting at table t of round r, both counted from 1.
inline meeting meeting_at(const sheet& s, int r, int t)
{
    const std::size_t k = (static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(s.tables) +
                           static_cast<std::size_t>(t - 1)) *
                          2;
    return {s.sched.numbers[k], s.sched.numbers[k + 1]};
}

inline const numbered_pair& pair_of(const sheet& s, int number)
{
    return s.roster.pairs[static_cast<std::size_t>(number - 1)];
}

inline const std::string& country_of(const sheet& s, int number)
{
    return s.roster.countries[static_cast<std::size_t>(pair_of(s, number).country)];
}

// Whether the pair of this number is a bye, the empty place of an odd field.
bool is_bye(const sheet& s, int number);

// Whether a pair of the meeting is a bye: no meeting then, but a pair that sits
// the round out, or none at all when both are byes.
inline bool with_bye(const sheet& s, meeting m)
{
    return is_bye(s, m.first) || is_bye(s, m.second);
}

// Whether table t holds a meeting without a bye in some round.
bool table_in_use(const sheet& s, int t);

// The pair that sits out in a meeting with a bye; 0 when both are byes.
inline int sitting_out(const sheet& s, meeting m)
{
    return is_bye(s, m.first) ? (is_bye(s, m.second) ? 0 : m.second) : m.first;
}

// A level's value of pair number `number`, or alone_at_level.
inline int value_of(const level_values& level, int number)
{
    return level.of_line[static_cast<std::size_t>(number - 1)];
}

// The meetings of compatriots at a level, by value, as (round, table) in
// schedule order. A bye is alone at every level, so its meetings are none.
std::vector<std::vector<std::pair<int, int>>> compatriot_meetings(const sheet& s,
                                                                  const level_values& level);

// The pair numbers of each value of a level, ascending.
std::vector<std::vector<int>> numbers_by_value(const sheet& s, const level_values& level);

// Where each pair plays: for pair number p, the indices (round - 1) * tables +
// table - 1 of its meetings, in round order, at slots[start[p]..start[p + 1]).
// A meeting with a bye is none: the other pair sits that round out.
struct pair_index {
    std::vector<std::size_t> start;
    std::vector<std::uint32_t> slots;
};

pair_index index_pairs(const sheet& s);

// Whether the schedule is a two-group movement: two groups, every meeting one
// pair of each. The first group's pairs then sit North-South, the second's
// East-West.
bool has_directions(const sheet& s);

// "N-S" for a pair of the first group, "E-W" for one of the second.
std::string_view direction_of(const sheet& s, int number);

// One player of the list by name: either name of a pair, with the pair's number
// and its table in round 1 (0 when it sits that round out).
struct player_entry {
    std::string_view name;
    int pair = 0;
    int first_table = 0;
};

// Every player but the byes', sorted by the bytes of the name (so independent of
// any locale, accents kept), then by pair number.
std::vector<player_entry> players_by_name(const sheet& s);

// The number of decimal digits of a non-negative value, for lining numbers up.
int digits(std::int64_t value);
