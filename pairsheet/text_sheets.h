// The sheets as plain text: the round lists posted on the wall, one card per
// table, one card per pair, the report of compatriots that meet with the score of
// the numbering, and the round lists as CSV for a spreadsheet.
#pragma once

#include <cstdint>

#include "common/output.h"
#include "common/score.h"
#include "sheet.h"

// Every player by name (either name of a pair), with the pair number, the seat
// on a two-group movement and the table of round 1.
void write_names(output& out, const sheet& s);

// For each round, every table with both pairs' numbers, names and countries.
void write_round_lists(output& out, const sheet& s);

// For each table, which two pairs sit there in each round.
void write_table_cards(output& out, const sheet& s);

// For each pair, its table and opponent in each round; a round it sits out says so.
void write_pair_cards(output& out, const sheet& s, const pair_index& where);

// For each level in order, for each of its values (a country, a club) of two or
// more pairs, its pair numbers, the meetings among them and its latest round;
// then the score of the numbering, level after level.
void write_countries(output& out, const sheet& s);

// One line per table of every round, under a header line.
void write_csv(output& out, const sheet& s);

// The score of the numbering at each of the roster's levels, worked out from
// the meetings as written: a country's (or a club's) latest round is 0 when no
// two of its pairs meet, and the sum is held at its limit as pairseat holds it.
level_scores score_sheet(const sheet& s);

// A number right-aligned in width columns.
void put_padded(output& out, std::int64_t value, int width);

// "name1 & name2"
void put_names(output& out, const numbered_pair& p);
