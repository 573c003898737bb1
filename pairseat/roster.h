// The pair roster: the entered pairs, grouped by country, each with the range of
// pair numbers of its group, and the two numberings that the search fills: the one
// under construction and the best one found. The roster is read after the meeting
// schedule and written back at the end, one line per pair number.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "common/input.h"
#include "common/output.h"

// Fixed capacities: countries in one roster, pairs in one country.
constexpr int max_countries = 50;
constexpr int max_country_pairs = 50;

// The longest roster line, without its line end, that is read whole.
constexpr std::size_t max_roster_line = 199;

struct country;

// One roster line.
struct pair {
    pair* next = nullptr;  // the next pair of the same country, older than this one
    std::string name1;
    std::string name2;
    int id = 0;  // the id field as a number
    struct country* country = nullptr;
    int first = 0;  // the lowest pair number of the pair's group
    int last = 0;   // the highest pair number of the pair's group
    // The fields after the country, from the comma that ends it to the line end,
    // as read: pairseat drops them, pairopt writes them back. Empty when none.
    std::string tail;
    // The line as read, without its line end, for the messages about its tail;
    // kept only when the tail is not empty.
    std::string tagged_line;
};

struct country {
    std::string name;       // compared byte for byte: case and blanks count
    int npairs = 0;         // 0 marks a free entry
    pair* pairs = nullptr;  // the pair read last; the list runs to the oldest
};

struct country_ref {
    struct country* country = nullptr;
    std::int64_t weight = 0;  // set afresh by every try of the search
};

// Pairs, countries and numberings refer to each other by address, so a roster is
// never copied or moved once it exists.
struct roster {
    std::deque<pair> pairs;  // every pair, in reading order; addresses stay put
    country countries[max_countries];
    country_ref country_refs[max_countries];
    int ncountries = 0;
    int totalpairs = 0;
    // Indexed by pair number 1..totalpairs; entry 0 is never used. An empty entry
    // is a free number.
    std::vector<pair*> currentnumbering;
    std::vector<pair*> bestnumbering;
    // The first roster line, without its line end, when its id field holds no
    // digit, as a column header saved by a spreadsheet has; empty otherwise.
    std::string header_like_line;

    roster() = default;
    roster(const roster&) = delete;
    roster& operator=(const roster&) = delete;
};

// One roster line as read: the line feed kept, a carriage return before it removed.
struct roster_line {
    std::string bytes;
    bool too_long = false;  // more than max_roster_line bytes before the line end
};

// The four fields of a roster line, as they stand in the line they came from,
// and what follows the country up to the line end, from its comma on.
struct roster_fields {
    std::string_view name1;
    std::string_view name2;
    std::string_view id;
    std::string_view country;
    std::string_view tail;
};

// The line as read, without its line end.
inline std::string_view line_text(const roster_line& line)
{
    return std::string_view(line.bytes).substr(0, line.bytes.find('\n'));
}

// Reads one line up to and including its line feed, or up to the end of the input.
// Returns false when the input ends before the line's first byte. A longer line
// than the roster allows is not split into two roster lines: the reading stops
// and flags it.
bool read_roster_line(input& in, roster_line& line);

// Splits a roster line, up to its line feed, into its fields; false when it is
// badly formed (a field missing or empty).
bool split_roster_fields(std::string_view line, roster_fields& fields);

// Reads the next roster line into line and splits it into fields. Returns false
// when the input ends before the line's first byte. A line that is badly formed,
// longer than max_roster_line or holds a NUL byte stops with
// "Pair <position> bad format: <line as read>".
bool read_roster_fields(input& in, roster_line& line, int position, roster_fields& fields);

// Reads count roster lines and enters each pair with the pair numbers first..last.
// A line that is missing, badly formed or longer than max_roster_line stops with
// "Pair <i> bad format: <line as read>", i counting from 1 within this call.
void read_pairs(input& in, roster& r, int count, int first, int last);

// Finds or creates the country and adds the pair to the head of its list. A 51st
// country stops with "Too many countries" before the pair is made.
void enter_pair(roster& r, std::string_view country_text, std::string_view name1,
                std::string_view name2, std::string_view id_text, int first, int last);

// Reads the lines of every group in group order, each group's pairs with its
// range of pair numbers, then makes the numberings for all the pair numbers.
void read_roster(input& in, const std::vector<int>& groupsize, roster& r);

// The warning for a first roster line that looks like a column header, which is
// read as a pair like any other line (and the last real pair is then never
// read); empty when the first line looks like a pair.
std::string header_warning(const roster& r);

// The lines that follow the roster's last pair, which are never read as pairs:
// how many are not blank (white space alone), and the first of those.
struct unread_lines {
    long long count = 0;
    std::string first;  // without its line end, cut at max_roster_line bytes or a NUL
};

// Reads the input to its end and counts the lines that are not blank.
unread_lines read_unread_lines(input& in);

// The warning for lines left after the roster, a pair that a longer roster than
// the schedule's loses; empty when none are.
std::string unread_warning(const unread_lines& unread, long long npairs);

// Whether the roster text, all that follows the schedule, is a column header and
// exactly npairs pairs: one line more than the pairs, blank lines at its end not
// counted, the first line's id field holding no digit.
bool starts_with_header_row(std::string_view text, long long npairs);

// The warning for a header row that was skipped.
std::string skipped_header_warning(std::string_view text);

// How the roster is read from standard input.
struct roster_reading {
    // Standard input is not a terminal: the input is read to its end, so that the
    // lines after the last pair can be counted (at a terminal they would wait for
    // Ctrl-D).
    bool to_the_end = false;
    // Skip a header row, starts_with_header_row; only with to_the_end.
    bool skip_header = false;
};

// Reads the roster as read_roster does, and returns the warnings that the
// director must see: a header row skipped or read as a pair, lines left unread.
std::vector<std::string> read_roster_warned(input& in, const std::vector<int>& groupsize, roster& r,
                                            roster_reading how);

// Makes both numberings with n + 1 empty entries and sets totalpairs to n.
void init_numbering(roster& r, int n);
void clear_numbering(roster& r);
void save_numbering(roster& r);

// Whether a written line ends at the country (pairseat) or goes on with the
// fields that followed it as read (pairopt, whose tags the sheets read).
enum class roster_tails { dropped, kept };

// Writes the best numbering, line k for pair number k, as name1,name2,id,country,
// and the pair's tail when tails are kept.
void output_numbering(const roster& r, output& out, roster_tails tails = roster_tails::dropped);

// The best numbering as output_numbering writes it, handed to out whole and
// flushed: a pipe grows to hold it, so that a reader that does not read holds
// the program in no write with half a numbering out.
void write_numbering(const roster& r, output& out, roster_tails tails = roster_tails::dropped);
