/*
 * Streams a whole HTML page of a schedule: a fixed head, then the chosen sections of round lists,
 * table cards and pair cards. The first two walk rounds and tables through meeting_at, in opposite
 * nesting; the pair cards first build an index of seats by pair and walk that. Rows share the cell
 * helpers, and names and countries pass through put_escaped. Each function closes the elements it
 * opens, except that put_card_foot closes the card its caller began.
 */
#include "html.h"

#include "text_sheets.h"

namespace {

// Pair cards of 88 mm, two abreast, and table cards of the whole width fit the
// printable width of A4 and of Letter with margins of 12 mm; on a narrow screen
// every card takes the whole width. Every rule is scoped to the element of class
// "sheets" (the body here), so that the sheets can also sit inside another page
// without restyling it or being restyled by it.
constexpr std::string_view page_head = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Round lists and cards</title>
<style>
@page { margin: 12mm; }
.sheets { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 9pt; margin: 0 auto;
          max-width: 186mm; padding: 4mm; color: #000; background: #fff; }
.sheets h1 { font-size: 14pt; margin: 0 0 3mm; }
.sheets h2 { font-size: 11pt; margin: 0 0 1mm; }
.sheets section + section { break-before: page; }
.sheets table { border-collapse: collapse; width: 100%; }
.sheets th, .sheets td { text-align: left; vertical-align: top; padding: 0.3mm 1mm; }
.sheets th { border-bottom: 0.3mm solid #000; }
.sheets td.n, .sheets th.n { text-align: right; white-space: nowrap; width: 1%; }
.sheets tbody tr + tr td { border-top: 0.1mm solid #bbb; }
.sheets .round { break-inside: avoid; margin-bottom: 5mm; }
.sheets .wide { overflow-x: auto; }
.sheets .card { display: inline-block; vertical-align: top; box-sizing: border-box; width: 88mm;
                margin: 0 2mm 3mm 0; padding: 2mm; border: 0.3mm dashed #000; font-size: 8pt;
                break-inside: avoid; }
.sheets .tables .card { width: 100%; margin-right: 0; font-size: 9pt; }
.sheets .card p { margin: 0 0 1mm; }
.sheets .card .foot { margin: 1mm 0 0; font-size: 7pt; color: #444; }
@media screen and (max-width: 640px) {
  .sheets { padding: 2mm; }
  .sheets .card { width: 100%; margin-right: 0; }
}
@media print { .sheets { padding: 0; max-width: none; } }
</style>
</head>
<body class="sheets">
)";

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

void put_names_cell(output& out, const numbered_pair& p)
{
    put_text(out, "<td>");
    put_escaped(out, p.name1);
    put_text(out, " &amp; ");
    put_escaped(out, p.name2);
    put_text(out, "</td>");
}

// Writes two cells, or three with the country, so the flag must agree with the caller's header
// row: 1 + 3 + 3 cells match the seven headings of a round list, 1 + 2 + 2 the five of a table
// card.
void put_pair_cells(output& out, const sheet& s, int number, bool with_country)
{
    put_number_cell(out, number);
    put_names_cell(out, pair_of(s, number));
    if (with_country)
        put_cell(out, country_of(s, number));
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

namespace {

void put_round(output& out, const sheet& s, int r)
{
    put_text(out, "<div class=\"round\"><h2>Round ");
    put_number(out, r);
    put_text(out, "</h2><div class=\"wide\"><table><thead><tr><th class=\"n\">Table</th>"
                  "<th class=\"n\">Pair</th><th>Names</th><th>Country</th>"
                  "<th class=\"n\">Pair</th><th>Names</th><th>Country</th></tr></thead><tbody>\n");
    for (int t = 1; t <= s.tables; ++t) {
        const meeting m = meeting_at(s, r, t);
        put_text(out, "<tr>");
        put_number_cell(out, t);
        put_pair_cells(out, s, m.first, true);
        put_pair_cells(out, s, m.second, true);
        put_text(out, "</tr>\n");
    }
    put_text(out, "</tbody></table></div></div>\n");
}

void put_round_lists(output& out, const sheet& s)
{
    put_text(out, "<section class=\"rounds\"><h1>Round lists</h1>\n");
    for (int r = 1; r <= s.rounds; ++r)
        put_round(out, s, r);
    put_text(out, "</section>\n");
}

// "Table card 3 of 12": the last line of every card, so that a card cut apart
// still says where it belongs.
void put_card_foot(output& out, std::string_view what, int k, int of)
{
    put_text(out, "<p class=\"foot\">");
    put_text(out, what);
    put_char(out, ' ');
    put_number(out, k);
    put_text(out, " of ");
    put_number(out, of);
    put_text(out, "</p></div>\n");
}

void put_table_card(output& out, const sheet& s, int t)
{
    put_text(out, "<div class=\"card\"><h2>Table ");
    put_number(out, t);
    put_text(out, "</h2><table><thead><tr><th class=\"n\">Round</th><th class=\"n\">Pair</th>"
                  "<th>Names</th><th class=\"n\">Pair</th><th>Names</th></tr></thead><tbody>\n");
    for (int r = 1; r <= s.rounds; ++r) {
        const meeting m = meeting_at(s, r, t);
        put_text(out, "<tr>");
        put_number_cell(out, r);
        put_pair_cells(out, s, m.first, false);
        put_pair_cells(out, s, m.second, false);
        put_text(out, "</tr>\n");
    }
    put_text(out, "</tbody></table>");
    put_card_foot(out, "Table card", t, s.tables);
}

void put_table_cards(output& out, const sheet& s)
{
    // The style sheet finds these cards by the class name tables and widens them; without it they
    // would stay at 88 mm.
    put_text(out, "<section class=\"tables\"><h1>Table cards</h1>\n");
    for (int t = 1; t <= s.tables; ++t)
        put_table_card(out, s, t);
    put_text(out, "</section>\n");
}

// The caller has matched slot to round r, so only the table is decoded here. Slots number the
// tables from 0 across all rounds: with 4 tables, slot 9 is table 9 % 4 + 1 = 2 of round 3.
void put_pair_row(output& out, const sheet& s, int p, int r, std::uint32_t slot)
{
    const int t = static_cast<int>(slot % static_cast<std::uint32_t>(s.tables)) + 1;
    const meeting m = meeting_at(s, r, t);
    put_text(out, "<tr>");
    put_number_cell(out, r);
    put_number_cell(out, t);
    put_pair_cells(out, s, m.first == p ? m.second : m.first, false);
    put_text(out, "</tr>\n");
}

// Walks the rounds and the slots of p together. The slots must ascend, because the position only
// moves forward: one listed too late would be printed under a later round.
void put_pair_rounds(output& out, const sheet& s, const pair_index& where, int p)
{
    const auto tables = static_cast<std::uint32_t>(s.tables);
    std::size_t at = where.start[static_cast<std::size_t>(p)];
    const std::size_t end = where.start[static_cast<std::size_t>(p) + 1];
    for (int r = 1; r <= s.rounds; ++r) {
        const auto round_end = static_cast<std::uint32_t>(r) * tables;
        // The end test must come first, since the slot at end is no longer one of p's. A round
        // without a seat still gets a row, its note standing under Names, so the card shows every
        // round.
        if (at == end || where.slots[at] >= round_end) {
            put_text(out, "<tr>");
            put_number_cell(out, r);
            put_text(out, "<td></td><td></td><td>sits out</td></tr>\n");
        }
        // Two slots in one round give two rows. With no tables round_end is 0 and the loop never
        // runs, so put_pair_row never divides by zero.
        for (; at < end && where.slots[at] < round_end; ++at)
            put_pair_row(out, s, p, r, where.slots[at]);
    }
}

void put_pair_card(output& out, const sheet& s, const pair_index& where, int p)
{
    const numbered_pair& pair = pair_of(s, p);
    put_text(out, "<div class=\"card\"><h2>Pair ");
    put_number(out, p);
    put_text(out, "</h2><p>");
    put_escaped(out, pair.name1);
    put_text(out, " &amp; ");
    put_escaped(out, pair.name2);
    put_text(out, " (");
    put_escaped(out, country_of(s, p));
    put_char(out, ')');
    put_text(out, "</p><table><thead><tr><th class=\"n\">Round</th><th class=\"n\">Table</th>"
                  "<th class=\"n\">Against</th><th>Names</th></tr></thead><tbody>\n");
    put_pair_rounds(out, s, where, p);
    put_text(out, "</tbody></table>");
    put_card_foot(out, "Pair card", p, pair_count(s));
}

void put_pair_cards(output& out, const sheet& s)
{
    // Built once for all cards: with 100 pairs, 10 rounds and 50 tables, a search for each card
    // would go through 500 meetings every time.
    const pair_index where = index_pairs(s);
    put_text(out, "<section class=\"pairs\"><h1>Pair cards</h1>\n");
    for (int p = 1; p <= pair_count(s); ++p)
        put_pair_card(out, s, where, p);
    put_text(out, "</section>\n");
}

}  // namespace

// The sections keep this order whichever are chosen. The style sheet breaks the page only before a
// section that follows another, so no choice starts with a blank page; choosing none still gives a
// complete document.
void write_html(output& out, const sheet& s, html_parts parts)
{
    put_text(out, page_head);
    if (parts.rounds)
        put_round_lists(out, s);
    if (parts.tables)
        put_table_cards(out, s);
    if (parts.pairs)
        put_pair_cards(out, s);
    put_text(out, "</body>\n</html>\n");
}
