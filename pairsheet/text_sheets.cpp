/*
 * Writes the sheet as plain text or CSV, one public function per kind of sheet, straight to the
 * output. Column widths come from the largest round, table and pair number, so that the numbers
 * line up within a sheet. The round lists and the CSV build each pair's text once and look it up
 * by pair number, while the cards compose their lines as they go. Meetings with a bye are left out
 * as meetings, and the pair left over is shown as sitting out where the sheet has a place for it.
 * Blocks are set apart by a flag that the caller holds across them.
 */
#include "text_sheets.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct widths {
    int round = 1;
    int table = 1;
    int pair = 1;
};

widths widths_of(const sheet& s)
{
    return {digits(s.rounds), digits(s.tables), digits(pair_count(s))};
}

// with_country is false where the line should stay short, as on the cards; the round lists build
// the longer form in round_list_labels.
void put_pair(output& out, const sheet& s, int number, int width, bool with_country)
{
    put_padded(out, number, width);
    put_char(out, ' ');
    put_names(out, pair_of(s, number));
    if (with_country) {
        put_text(out, " (");
        put_text(out, country_of(s, number));
        put_char(out, ')');
    }
}

void put_meeting(output& out, const sheet& s, meeting m, int width, bool with_country)
{
    put_pair(out, s, m.first, width, with_country);
    put_text(out, " against ");
    put_pair(out, s, m.second, width, with_country);
    put_char(out, '\n');
}

// Cards and rounds stand apart by one empty line.
void put_gap(output& out, bool& first)
{
    if (!first)
        put_char(out, '\n');
    first = false;
}

}  // namespace

// Blanks go in front until the width is reached, so 7 in width 3 gets two. A value wider than that
// is written in full.
void put_padded(output& out, std::int64_t value, int width)
{
    for (int d = digits(value); d < width; ++d)
        put_char(out, ' ');
    put_number(out, value);
}

void put_names(output& out, const numbered_pair& p)
{
    put_text(out, p.name1);
    put_text(out, " & ");
    put_text(out, p.name2);
}

namespace {

// Right-aligned in width columns.
std::string padded(std::int64_t value, int width)
{
    std::string text = std::to_string(value);
    // The max keeps a number wider than the column from giving a negative count, which the cast
    // would turn into a huge one.
    text.insert(0, static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))),
                ' ');
    return text;
}

// Every pair's "number names (country)", made once: the largest field's round
// lists repeat each of them thousands of times.
std::vector<std::string> round_list_labels(const sheet& s, int width)
{
    // One entry more than the pairs, so that a pair number is the index itself; entry 0 stays
    // empty.
    std::vector<std::string> labels(static_cast<std::size_t>(pair_count(s)) + 1);
    for (int p = 1; p <= pair_count(s); ++p) {
        const numbered_pair& pair = pair_of(s, p);
        labels[static_cast<std::size_t>(p)] = padded(p, width) + ' ' + pair.name1 + " & " +
                                              pair.name2 + " (" + country_of(s, p) + ')';
    }
    return labels;
}

// The pairs that meet a bye in round r, at no table, after the tables.
void put_sitting_out(output& out, const sheet& s, int r, const std::vector<std::string>& labels)
{
    // Without byes nobody sits out, which spares a second walk over the tables of each round.
    if (s.roster.byes.empty())
        return;
    for (int t = 1; t <= s.tables; ++t) {
        const meeting m = meeting_at(s, r, t);
        // 0 stands both for a real meeting and for two byes. with_bye has to be asked first,
        // because sitting_out returns the first pair when neither is a bye.
        const int p = with_bye(s, m) ? sitting_out(s, m) : 0;
        if (p == 0)
            continue;
        put_text(out, "Sits out: ");
        put_text(out, labels[static_cast<std::size_t>(p)]);
        put_char(out, '\n');
    }
}

}  // namespace

void write_round_lists(output& out, const sheet& s)
{
    const widths w = widths_of(s);
    const std::vector<std::string> labels = round_list_labels(s, w.pair);
    // The table headings are the same in each round, so they are built once, table t at index t -
    // 1.
    std::vector<std::string> heads;
    for (int t = 1; t <= s.tables; ++t)
        heads.push_back("Table " + padded(t, w.table) + ": ");
    bool first = true;
    for (int r = 1; r <= s.rounds; ++r) {
        put_gap(out, first);
        put_text(out, "Round ");
        put_number(out, r);
        put_char(out, '\n');
        for (int t = 1; t <= s.tables; ++t) {
            const meeting m = meeting_at(s, r, t);
            if (with_bye(s, m))
                continue;
            put_text(out, heads[static_cast<std::size_t>(t - 1)]);
            put_text(out, labels[static_cast<std::size_t>(m.first)]);
            put_text(out, " against ");
            put_text(out, labels[static_cast<std::size_t>(m.second)]);
            put_char(out, '\n');
        }
        put_sitting_out(out, s, r, labels);
    }
}

void write_names(output& out, const sheet& s)
{
    const bool directions = has_directions(s);
    put_text(out, "Players by name\n");
    for (const player_entry& player : players_by_name(s)) {
        put_text(out, player.name);
        put_text(out, ": pair ");
        put_number(out, player.pair);
        if (directions) {
            put_char(out, ' ');
            put_text(out, direction_of(s, player.pair));
        }
        // Table 0 marks a pair without a meeting in round 1.
        if (player.first_table == 0) {
            put_text(out, ", sits out round 1\n");
            continue;
        }
        put_text(out, ", table ");
        put_number(out, player.first_table);
        put_text(out, " in round 1\n");
    }
}

void write_table_cards(output& out, const sheet& s)
{
    const widths w = widths_of(s);
    bool first = true;
    for (int t = 1; t <= s.tables; ++t) {
        // Skipped before put_gap, so a table that has a bye in every round leaves no stray empty
        // line.
        if (!table_in_use(s, t))
            continue;
        put_gap(out, first);
        put_text(out, "Table ");
        put_number(out, t);
        put_char(out, '\n');
        for (int r = 1; r <= s.rounds; ++r) {
            // The round is left out of the card, so the round numbers on it may jump.
            if (with_bye(s, meeting_at(s, r, t)))
                continue;
            put_text(out, "Round ");
            put_padded(out, r, w.round);
            put_text(out, ": ");
            put_meeting(out, s, meeting_at(s, r, t), w.pair, false);
        }
    }
}

namespace {

// Undoes the numbering of pair_index: with 6 tables, slot 14 is round 14 / 6 + 1 = 3 and table 14
// % 6 + 1 = 3. The opponent is whichever of the two numbers is not p; a pair that meets itself is
// shown as its own opponent.
void put_pair_round(output& out, const sheet& s, int p, std::uint32_t slot, const widths& w)
{
    const int r = static_cast<int>(slot / static_cast<std::uint32_t>(s.tables)) + 1;
    const int t = static_cast<int>(slot % static_cast<std::uint32_t>(s.tables)) + 1;
    const meeting m = meeting_at(s, r, t);
    put_text(out, "Round ");
    put_padded(out, r, w.round);
    put_text(out, ": table ");
    put_padded(out, t, w.table);
    put_text(out, " against ");
    put_pair(out, s, m.first == p ? m.second : m.first, w.pair, false);
    put_char(out, '\n');
}

void put_sits_out(output& out, int r, const widths& w)
{
    put_text(out, "Round ");
    put_padded(out, r, w.round);
    put_text(out, ": sits out\n");
}

// Walks the rounds and the pair's slots side by side, which works because the slots ascend. With 6
// tables round 2 ends before slot 12; if the next slot is 14, the pair sits round 2 out and the
// slot waits for round 3.
void put_pair_card(output& out, const sheet& s, const pair_index& where, int p, const widths& w)
{
    put_text(out, "Pair ");
    put_number(out, p);
    put_text(out, ": ");
    put_names(out, pair_of(s, p));
    put_text(out, " (");
    put_text(out, country_of(s, p));
    put_text(out, ")\n");
    const auto tables = static_cast<std::uint32_t>(s.tables);
    std::size_t at = where.start[static_cast<std::size_t>(p)];
    const std::size_t end = where.start[static_cast<std::size_t>(p) + 1];
    for (int r = 1; r <= s.rounds; ++r) {
        const auto round_end = static_cast<std::uint32_t>(r) * tables;
        // The test for the end comes first, as slots[at] would otherwise belong to the next pair
        // or lie past the vector.
        if (at == end || where.slots[at] >= round_end)
            put_sits_out(out, r, w);
        // A loop and not a single step, so that a pair with several meetings in one round gets a
        // line for each.
        for (; at < end && where.slots[at] < round_end; ++at)
            put_pair_round(out, s, p, where.slots[at], w);
    }
}

}  // namespace

// where must be index_pairs of this same sheet, since its slots are decoded with this sheet's
// number of tables.
void write_pair_cards(output& out, const sheet& s, const pair_index& where)
{
    const widths w = widths_of(s);
    bool first = true;
    for (int p = 1; p <= pair_count(s); ++p) {
        if (is_bye(s, p))
            continue;
        put_gap(out, first);
        put_pair_card(out, s, where, p, w);
    }
}

namespace {

// One value's block: "NAME: pairs ..." headed by the level's name after the
// first level, as in "club Oslo BK: pairs 1, 4".
void put_value(output& out, const sheet& s, std::string_view head, const std::vector<int>& numbers,
               const std::vector<std::pair<int, int>>& met)
{
    const widths w = widths_of(s);
    put_text(out, head);
    put_text(out, ": pairs ");
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            put_text(out, ", ");
        put_number(out, numbers[i]);
    }
    put_char(out, '\n');
    for (auto [r, t] : met) {
        put_text(out, "Round ");
        put_padded(out, r, w.round);
        put_text(out, ", table ");
        put_padded(out, t, w.table);
        put_text(out, ": ");
        put_meeting(out, s, meeting_at(s, r, t), w.pair, false);
    }
    // Has to return before met.back() below, which an empty list does not have.
    if (met.empty()) {
        put_text(out, "Latest round 0: no two of its pairs meet\n");
        return;
    }
    put_text(out, "Latest round ");
    put_number(out, met.back().first);  // the meetings stand in round order
    put_char(out, '\n');
}

// numbers and met are both indexed by the level's values, so entry v of each speaks of the same
// value. first is shared with the caller, which keeps the empty lines right from one level to the
// next.
void put_level(output& out, const sheet& s, const level_values& level, bool named, bool& first)
{
    const auto numbers = numbers_by_value(s, level);
    const auto met = compatriot_meetings(s, level);
    const std::string prefix = named ? level.name + " " : "";
    for (std::size_t v = 0; v < numbers.size(); ++v) {
        if (numbers[v].size() < 2)
            continue;  // a value of one pair has no compatriots to meet
        put_gap(out, first);
        put_value(out, s, prefix + level.values[v], numbers[v], met[v]);
    }
}

}  // namespace

level_scores score_sheet(const sheet& s) { return score_levels(s.sched, s.roster.levels); }

void write_countries(output& out, const sheet& s)
{
    bool first = true;
    std::vector<std::string> names;
    for (std::size_t l = 0; l < s.roster.levels.size(); ++l) {
        // The first level goes without its name in the headings; later ones carry it, so that
        // equal values of two levels can be told apart.
        put_level(out, s, s.roster.levels[l], l > 0, first);
        names.push_back(s.roster.levels[l].name);
    }
    // Adds an empty line only when some value was written before; otherwise the score opens the
    // report.
    put_gap(out, first);
    put_text(out, "Score " + levels_text(names, score_sheet(s)) + "\n");
}

namespace {

// A field in double quotes when it holds a quote, a comma or a line end, quotes
// doubled inside, as spreadsheets read it. A text that a spreadsheet would take
// for a formula (=, +, -, @, or a tab or carriage return before one) gets a
// leading apostrophe, as spreadsheets' own exports write it: a roster name must
// stay a name.
std::string csv_field(std::string_view raw)
{
    const bool formula_like =
        !raw.empty() && std::string_view("=+-@\t\r").find(raw[0]) != std::string_view::npos;
    // Appended, not `"'" + text`: GCC 12 in an optimised build takes that for an
    // overlapping copy.
    std::string text;
    // The apostrophe is added before the quoting, so it ends up inside the quotes: =A, "B" becomes
    // "'=A, ""B""".
    if (formula_like)
        text.push_back('\'');
    text.append(raw);
    // A text without any of these characters needs no quotes and is returned as it is.
    if (text.find_first_of("\",\r\n") == std::string_view::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Every pair's ",number,names,country", made once.
std::vector<std::string> csv_labels(const sheet& s)
{
    // Each label begins with a comma and ends without one, so it can follow the table number or
    // another label directly. Entry 0 is unused.
    std::vector<std::string> labels(static_cast<std::size_t>(pair_count(s)) + 1);
    for (int p = 1; p <= pair_count(s); ++p) {
        const numbered_pair& pair = pair_of(s, p);
        labels[static_cast<std::size_t>(p)] = ',' + std::to_string(p) + ',' +
                                              csv_field(pair.name1 + " & " + pair.name2) + ',' +
                                              csv_field(country_of(s, p));
    }
    return labels;
}

}  // namespace

// Writes one row per meeting, the pair first at the table in the pair columns and the other as
// opponent. Each row fills the eight columns of the header: round, table and two labels of three
// fields.
void write_csv(output& out, const sheet& s)
{
    const std::vector<std::string> labels = csv_labels(s);
    put_text(out, "round,table,pair,names,country,opponent,opponent names,opponent country\n");
    for (int r = 1; r <= s.rounds; ++r)
        for (int t = 1; t <= s.tables; ++t) {
            const meeting m = meeting_at(s, r, t);
            const bool out_of_play = with_bye(s, m);
            // Two byes leave nobody to report, so there is no row. The test comes before the round
            // number is written, or half a row would remain.
            if (out_of_play && sitting_out(s, m) == 0)
                continue;
            put_number(out, r);
            put_char(out, ',');
            // The pair that meets a bye sits out: no table, no opponent.
            if (out_of_play) {
                // The label's leading comma closes the empty table field, and the three commas
                // after it leave the opponent's fields empty: round 3 with pair 7 sitting out
                // begins "3,,7,".
                put_text(out, labels[static_cast<std::size_t>(sitting_out(s, m))]);
                put_text(out, ",,,\n");
                continue;
            }
            put_number(out, t);
            put_text(out, labels[static_cast<std::size_t>(m.first)]);
            put_text(out, labels[static_cast<std::size_t>(m.second)]);
            put_char(out, '\n');
        }
}
