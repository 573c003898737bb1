#include "html.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every row of every table is one line of a fixed height, its text cut with an
// ellipsis rather than wrapped, so that a block of block_rows rows, its heading,
// the part's heading and the page's margins fit the shorter page of A4 and
// Letter (255 mm high within the margins): the browser then never has to cut a
// block or a row. Lines are counted in whole pixels, as the browser lays them
// out. Blocks stand two abreast within the narrower width of the two papers; on
// a narrow screen each takes the whole width. Every rule is scoped to the
// element of class "sheets" (the body here), so that the sheets can also sit
// inside another page without restyling it or being restyled by it.
constexpr std::string_view page_style = R"(@page { margin: 14mm 10mm 10mm; }
.sheets { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 7.5pt; margin: 0 auto;
          max-width: 190mm; padding: 4mm; color: #000; background: #fff; }
.sheets h1 { font-size: 13pt; line-height: 6mm; margin: 0 0 2mm; break-after: avoid; }
.sheets h2 { font-size: 9pt; line-height: 4.5mm; margin: 0; white-space: nowrap;
             overflow: hidden; }
.sheets h2 .dir { float: right; font-size: 7.5pt; font-weight: normal; }
.sheets section + section { break-before: page; }
/* A line of blocks may stand alone at the foot or head of a page. */
.sheets .blocks, .sheets .whole { font-size: 0; orphans: 1; widows: 1; }
.sheets .block { display: inline-block; vertical-align: top; box-sizing: border-box;
                 width: calc(50% - 1.5mm); margin: 0 1mm 2.5mm 0; padding: 1.5mm;
                 font-size: 7.5pt; break-inside: avoid; }
.sheets .card { border: 1px dashed #000; }
.sheets .wide { width: 100%; margin-right: 0; padding: 0 0 1.5mm; }
.sheets .tables td { font-size: 6.5pt; }
.sheets table { border-collapse: collapse; width: 100%; table-layout: fixed; }
.sheets th, .sheets td { height: 13px; line-height: 13px; padding: 0 0.8mm; text-align: left;
                         vertical-align: top; white-space: nowrap; overflow: hidden;
                         text-overflow: ellipsis; }
.sheets th { border-bottom: 1px solid #000; font-size: 7pt; }
.sheets .n { text-align: right; }
.sheets col.n { width: 8mm; }
.sheets col.w { width: 12.5mm; }
.sheets col.country { width: 22mm; }
.sheets tbody tr + tr td { border-top: 1px solid #bbb; }
.sheets tr { break-inside: avoid; }
.sheets .who { line-height: 3.5mm; max-height: 7mm; overflow: hidden; margin: 0 0 0.5mm; }
.sheets .note { margin: 0 0 2mm; }
.sheets .foot { line-height: 3mm; margin: 0.5mm 0 0; font-size: 6.5pt; color: #444; }
@media screen and (max-width: 640px) {
  .sheets { padding: 2mm; }
  .sheets .block { width: 100%; margin-right: 0; }
}
@media print { .sheets { padding: 0; max-width: none; } }
)";

void put_head(output& out, std::string_view title)
{
    put_text(out, "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                  "<title>");
    if (!title.empty()) {
        put_escaped(out, title);
        put_text(out, ": ");
    }
    put_text(out, "round lists and cards</title>\n<style>\n");
    put_text(out, page_style);
    // At the head of every printed page, however the browser breaks them.
    if (!title.empty()) {
        put_text(out, "@page { @top-center { content: \"");
        put_css_string(out, title);
        put_text(out, "\"; font: 8pt \"DejaVu Sans\", Arial, sans-serif; } }\n");
    }
    put_text(out, "</style>\n</head>\n<body class=\"sheets\">\n");
}

void put_cell(output& out, std::string_view text)
{
    put_text(out, "<td>");
    put_escaped(out, text);
    put_text(out, "</td>");
}

void put_number_cell(output& out, std::int64_t value)
{
    // Class n right-aligns the column and asks for 1% of the width, which leaves the room to the
    // names.
    put_text(out, "<td class=\"n\">");
    put_number(out, value);
    put_text(out, "</td>");
}

void put_names(output& out, const numbered_pair& p)
{
    put_escaped(out, p.name1);
    put_text(out, " &amp; ");
    put_escaped(out, p.name2);
}

void put_pair_cells(output& out, const sheet& s, int number, bool with_country)
{
    put_number_cell(out, number);
    put_text(out, "<td>");
    put_names(out, pair_of(s, number));
    put_text(out, "</td>");
    if (with_country)
        put_cell(out, country_of(s, number));
}

// What a block is: its classes, and its columns and their headings.
struct block_kind {
    std::string_view classes;
    std::string_view columns;  // from <table> to </thead>
};

// Writes count rows in as few blocks of at most block_rows rows as hold them,
// the rows shared out evenly: head(continued) opens each block, row(i) writes
// row i, foot() closes each block. The blocks of one card stand together, so
// that two blocks abreast are one card on one page.
template <typename Head, typename Row, typename Foot>
void put_blocks(output& out, const block_kind& kind, int count, Head head, Row row, Foot foot)
{
    const int blocks = std::max(1, (count + block_rows - 1) / block_rows);
    const int per_block = std::max(1, (count + blocks - 1) / blocks);
    if (blocks > 1)
        put_text(out, "<div class=\"whole\">");
    for (int b = 0; b < blocks; ++b) {
        put_text(out, "<div class=\"");
        put_text(out, kind.classes);
        put_text(out, "\">");
        head(b > 0);
        put_text(out, kind.columns);
        put_text(out, "<tbody>\n");
        for (int i = b * per_block; i < std::min(count, (b + 1) * per_block); ++i)
            row(i);
        put_text(out, "</tbody></table>");
        foot();
        put_text(out, "</div>\n");
    }
    if (blocks > 1)
        put_text(out, "</div>\n");
}

// "<h2>Table 3</h2>", "<h2>Table 3, continued</h2>", with the pair's direction
// on the right when it has one.
void put_block_heading(output& out, std::string_view what, int k, bool continued,
                       std::string_view direction = {})
{
    put_text(out, "<h2>");
    put_text(out, what);
    put_char(out, ' ');
    put_number(out, k);
    if (continued)
        put_text(out, ", continued");
    if (!direction.empty()) {
        put_text(out, " <span class=\"dir\">");
        put_text(out, direction);
        put_text(out, "</span>");
    }
    put_text(out, "</h2>");
}

// "Table card 3 of 12": the last line of every block, so that a card cut apart
// still says where it belongs.
void put_foot(output& out, std::string_view what, int k, int of)
{
    put_text(out, "<p class=\"foot\">");
    put_text(out, what);
    put_char(out, ' ');
    put_number(out, k);
    put_text(out, " of ");
    put_number(out, of);
    put_text(out, "</p>");
}

void open_part(output& out, std::string_view classes, std::string_view heading)
{
    put_text(out, "<section class=\"");
    put_text(out, classes);
    put_text(out, "\"><h1>");
    put_text(out, heading);
    put_text(out, "</h1>\n");
}

}  // namespace

void put_escaped(output& out, std::string_view text)
{
    // Each byte is looked at once, so a replacement is not escaped again, but text that arrives
    // already escaped is. The bytes of a multi-byte UTF-8 character are all above 127, match no
    // case and pass through unchanged.
    for (char c : text) {
        switch (c) {
        case '&': put_text(out, "&amp;"); break;
        case '<': put_text(out, "&lt;"); break;
        case '>': put_text(out, "&gt;"); break;
        case '"': put_text(out, "&quot;"); break;
        case '\'': put_text(out, "&#39;"); break;
        default: put_char(out, c);
        }
    }
}

void put_css_string(output& out, std::string_view text)
{
    constexpr char hex[] = "0123456789abcdef";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = byte >= 0x80 || c == ' ' || (c >= '0' && c <= '9') ||
                           (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (plain) {
            put_char(out, c);
            continue;
        }
        put_char(out, '\\');
        put_char(out, hex[byte >> 4]);
        put_char(out, hex[byte & 15]);
        put_char(out, ' ');
    }
}

namespace {

// The two pairs of a meeting as the sheets show them: on a two-group movement
// North-South first, as the columns are headed.
meeting shown_meeting(const sheet& s, bool directions, meeting m)
{
    if (directions && m.first > s.sched.info.groupsize[0])
        std::swap(m.first, m.second);
    return m;
}

constexpr std::string_view round_columns =
    "<table><colgroup><col class=\"w\"><col class=\"n\"><col><col class=\"country\">"
    "<col class=\"n\"><col><col class=\"country\"></colgroup><thead><tr>"
    "<th class=\"n\">Table</th><th class=\"n\">Pair</th><th>Names</th><th>Country</th>"
    "<th class=\"n\">Pair</th><th>Names</th><th>Country</th></tr></thead>";
constexpr std::string_view round_columns_directed =
    "<table><colgroup><col class=\"w\"><col class=\"n\"><col><col class=\"country\">"
    "<col class=\"n\"><col><col class=\"country\"></colgroup><thead><tr>"
    "<th class=\"n\">Table</th><th class=\"n\">N-S</th><th>Names</th><th>Country</th>"
    "<th class=\"n\">E-W</th><th>Names</th><th>Country</th></tr></thead>";

constexpr std::string_view table_columns =
    "<table><colgroup><col class=\"w\"><col class=\"n\"><col><col class=\"n\"><col></colgroup>"
    "<thead><tr><th class=\"n\">Round</th><th class=\"n\">Pair</th><th>Names</th>"
    "<th class=\"n\">Pair</th><th>Names</th></tr></thead>";
constexpr std::string_view table_columns_directed =
    "<table><colgroup><col class=\"w\"><col class=\"n\"><col><col class=\"n\"><col></colgroup>"
    "<thead><tr><th class=\"n\">Round</th><th class=\"n\">N-S</th><th>Names</th>"
    "<th class=\"n\">E-W</th><th>Names</th></tr></thead>";

// A round list or a table card: the meetings of one round, table by table, or of
// one table, round by round.
struct meeting_sheet {
    std::string_view classes;
    std::string_view columns;           // with pairs
    std::string_view directed_columns;  // with N-S and E-W
    std::string_view heading;
    std::string_view foot;
    bool of_round;   // the sheet of one round, a row per table
    bool countries;  // the pairs' countries beside their names
};

constexpr meeting_sheet round_list{
    "block wide", round_columns, round_columns_directed, "Round", "Round", true, true};
constexpr meeting_sheet table_card{
    "block card", table_columns, table_columns_directed, "Table", "Table card", false, false};

// One row of a round list or a table card: the table or the round, and the
// meeting there; a round list's last rows are the pairs that meet a bye, at no
// table (0).
struct meeting_row {
    int label = 0;
    meeting met;
};

std::vector<meeting_row> meeting_rows(const sheet& s, const meeting_sheet& m, int k)
{
    std::vector<meeting_row> rows;
    std::vector<meeting_row> sitting;
    for (int i = 1; i <= (m.of_round ? s.tables : s.rounds); ++i) {
        const meeting met = m.of_round ? meeting_at(s, k, i) : meeting_at(s, i, k);
        if (!with_bye(s, met))
            rows.push_back({i, met});
        else if (m.of_round && sitting_out(s, met) != 0)
            sitting.push_back({0, met});
    }
    rows.insert(rows.end(), sitting.begin(), sitting.end());
    return rows;
}

// A pair's cells, or "sits out" in a bye's place.
void put_side(output& out, const sheet& s, int number, bool with_country)
{
    if (!is_bye(s, number)) {
        put_pair_cells(out, s, number, with_country);
        return;
    }
    put_text(out,
             with_country ? "<td></td><td>sits out</td><td></td>" : "<td></td><td>sits out</td>");
}

void put_meeting_row(output& out, const sheet& s, const meeting_sheet& m, bool directions,
                     const meeting_row& row)
{
    const meeting shown = shown_meeting(s, directions, row.met);
    put_text(out, "<tr>");
    if (row.label > 0)
        put_number_cell(out, row.label);
    else
        put_text(out, "<td></td>");
    put_side(out, s, shown.first, m.countries);
    put_side(out, s, shown.second, m.countries);
    put_text(out, "</tr>\n");
}

// The sheet of round or table k.
void put_meetings(output& out, const sheet& s, const meeting_sheet& m, bool directions, int k)
{
    const block_kind kind{m.classes, directions ? m.directed_columns : m.columns};
    const std::vector<meeting_row> rows = meeting_rows(s, m, k);
    put_blocks(
        out, kind, static_cast<int>(rows.size()),
        [&](bool continued) { put_block_heading(out, m.heading, k, continued); },
        [&](int i) { put_meeting_row(out, s, m, directions, rows[static_cast<std::size_t>(i)]); },
        [&] { put_foot(out, m.foot, k, m.of_round ? s.rounds : s.tables); });
}

void put_round_lists(output& out, const sheet& s)
{
    const bool directions = has_directions(s);
    open_part(out, "rounds", "Round lists");
    for (int r = 1; r <= s.rounds; ++r)
        put_meetings(out, s, round_list, directions, r);
    put_text(out, "</section>\n");
}

void put_table_cards(output& out, const sheet& s)
{
    const bool directions = has_directions(s);
    open_part(out, "tables", "Table cards");
    put_text(out, "<div class=\"blocks\">");
    for (int t = 1; t <= s.tables; ++t)
        if (table_in_use(s, t))
            put_meetings(out, s, table_card, directions, t);
    put_text(out, "</div></section>\n");
}

// The rows of a pair's card: its round and the slot of its meeting there, or no
// slot when it sits the round out; a pair at two tables of a round has two rows.
struct card_row {
    int round = 0;
    std::int64_t slot = -1;
};

std::vector<card_row> pair_rows(const sheet& s, const pair_index& where, int p)
{
    std::vector<card_row> rows;
    const auto tables = static_cast<std::uint32_t>(s.tables);
    std::size_t at = where.start[static_cast<std::size_t>(p)];
    const std::size_t end = where.start[static_cast<std::size_t>(p) + 1];
    for (int r = 1; r <= s.rounds; ++r) {
        const auto round_end = static_cast<std::uint32_t>(r) * tables;
        if (at == end || where.slots[at] >= round_end)
            rows.push_back({r, -1});
        for (; at < end && where.slots[at] < round_end; ++at)
            rows.push_back({r, where.slots[at]});
    }
    return rows;
}

void put_pair_row(output& out, const sheet& s, int p, card_row row)
{
    put_text(out, "<tr>");
    put_number_cell(out, row.round);
    if (row.slot < 0) {
        put_text(out, "<td></td><td></td><td>sits out</td></tr>\n");
        return;
    }
    const int t = static_cast<int>(row.slot % s.tables) + 1;
    const meeting m = meeting_at(s, row.round, t);
    put_number_cell(out, t);
    put_pair_cells(out, s, m.first == p ? m.second : m.first, false);
    put_text(out, "</tr>\n");
}

constexpr std::string_view pair_columns =
    "<table><colgroup><col class=\"w\"><col class=\"w\"><col class=\"w\"><col></colgroup>"
    "<thead><tr><th class=\"n\">Round</th><th class=\"n\">Table</th><th class=\"n\">Against</th>"
    "<th>Names</th></tr></thead>";

void put_pair_card(output& out, const sheet& s, const pair_index& where, bool directions, int p)
{
    const std::vector<card_row> rows = pair_rows(s, where, p);
    const std::string_view direction =
        directions ? (direction_of(s, p) == "N-S" ? "North-South" : "East-West") : "";
    put_blocks(
        out, block_kind{"block card", pair_columns}, static_cast<int>(rows.size()),
        [&](bool continued) {
            put_block_heading(out, "Pair", p, continued, direction);
            put_text(out, "<p class=\"who\">");
            put_names(out, pair_of(s, p));
            put_text(out, " (");
            put_escaped(out, country_of(s, p));
            put_text(out, ")</p>");
        },
        [&](int i) { put_pair_row(out, s, p, rows[static_cast<std::size_t>(i)]); },
        [&] { put_foot(out, "Pair card", p, pair_count(s)); });
}

void put_pair_cards(output& out, const sheet& s)
{
    const pair_index where = index_pairs(s);
    const bool directions = has_directions(s);
    open_part(out, "pairs", "Pair cards");
    put_text(out, "<div class=\"blocks\">");
    for (int p = 1; p <= pair_count(s); ++p)
        if (!is_bye(s, p))
            put_pair_card(out, s, where, directions, p);
    put_text(out, "</div></section>\n");
}

constexpr std::string_view name_columns =
    "<table><colgroup><col><col class=\"n\"><col class=\"w\"></colgroup><thead><tr>"
    "<th>Name</th><th class=\"n\">Pair</th><th class=\"n\">Table</th></tr></thead>";
constexpr std::string_view name_columns_directed =
    "<table><colgroup><col><col class=\"n\"><col class=\"w\"><col class=\"w\"></colgroup>"
    "<thead><tr><th>Name</th><th class=\"n\">Pair</th><th class=\"n\">Seat</th>"
    "<th class=\"n\">Table</th></tr></thead>";

void put_player(output& out, const sheet& s, bool directions, const player_entry& player)
{
    put_text(out, "<tr>");
    put_cell(out, player.name);
    put_number_cell(out, player.pair);
    if (directions) {
        put_text(out, "<td class=\"n\">");
        put_text(out, direction_of(s, player.pair));
        put_text(out, "</td>");
    }
    if (player.first_table > 0)
        put_number_cell(out, player.first_table);
    else
        put_text(out, "<td class=\"n\">out</td>");
    put_text(out, "</tr>\n");
}

void put_names_list(output& out, const sheet& s)
{
    const bool directions = has_directions(s);
    const std::vector<player_entry> players = players_by_name(s);
    open_part(out, "names", "Players by name");
    put_text(out, "<p class=\"note\">Every player, with the pair number");
    put_text(out, directions ? ", the seat (North-South or East-West)" : "");
    put_text(out, " and the table of round 1.</p><div class=\"blocks\">");
    put_blocks(
        out, block_kind{"block", directions ? name_columns_directed : name_columns},
        static_cast<int>(players.size()), [](bool) {},
        [&](int i) { put_player(out, s, directions, players[static_cast<std::size_t>(i)]); },
        [] {});
    put_text(out, "</div></section>\n");
}

}  // namespace

void write_html(output& out, const sheet& s, html_parts parts, std::string_view title)
{
    put_head(out, title);
    if (parts.names)
        put_names_list(out, s);
    if (parts.rounds)
        put_round_lists(out, s);
    if (parts.tables)
        put_table_cards(out, s);
    if (parts.pairs)
        put_pair_cards(out, s);
    put_text(out, "</body>\n</html>\n");
}
