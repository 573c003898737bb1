// The steps of the page, as the command-line programs take them: the movement
// from a generator, the schedule and the roster read and checked, the score of a
// numbering explained country by country. Each step fills a page_answer, the text
// on success or the error with the box and line it belongs to.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pairopt/roster_problem.h"
#include "pairseat/levels.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"
#include "web/roster_paste.h"

struct page_answer {
    bool ok = false;
    std::string text;            // the step's result; a note for the roster check
    std::string kind = "Error";  // "Internal error" for a fault of the program
    std::string error;           // the reader's own message, without its kind
    std::string box;             // "schedule" or "roster": where the error belongs
    int line = 0;                // the box's line of the error, 0 when no line is at fault
    // For the roster check: the levels that the roster offers, one a line,
    // country first, then each tag key that its lines carry (number and bye,
    // the suite's own, are none), in the order of the first line with it.
    std::string levels;
};

// Runs one step; whatever it throws, the failure is put into words as the
// command line's report_failure would write them, so that nothing reaches the
// page's script as a bare exception.
page_answer guarded_step(const std::function<page_answer()>& step);

// An earlier numbering to keep, as the page's file input hands it over, and the
// moves allowed as typed: pairopt's --keep FILE and --moves M.
struct page_keep {
    std::string name;  // the file's name, for its messages; empty when nothing is kept
    std::string text;
    std::string moves = "0";
};

// A schedule and a roster read as the numbering programs read them.
struct page_input {
    schedule sched;
    std::unique_ptr<roster> pairs = std::make_unique<roster>();
    pasted_roster pasted;
    kept_numbers kept;  // the numbers that the pairs keep, none without a file
    std::vector<std::string> levels = default_levels();  // pairopt's --separate
};

// The levels chosen on the page, as --separate takes them: names joined by
// commas, first the level kept apart first; empty for country alone.
std::vector<std::string> chosen_levels(std::string_view list);

// The most meetings of a schedule that the page makes: a round robin of 10,000
// pairs, about 490 MB of text. The browser holds a string of at most 512 MB.
constexpr long long page_schedule_meetings = 50000000;

// The schedules of `fullrota PAIRS`, `tworota SIZE` and `baserota` on the text.
page_answer round_robin_step(std::string_view pairs_text);
page_answer two_groups_step(std::string_view size_text);
page_answer expand_base_step(std::string_view base_text);

// Reads both boxes into in, the roster's tags checked as pairopt checks them,
// and the numbering kept, matched to the roster; the answer's text says how many
// pairs were read, whether a header row was left out, which columns were read as
// tags, and pairopt's warnings, one line each; its levels, the levels that the
// roster offers. An error of the numbering kept belongs to the box "keep", its
// message naming the file and its line. levels_list is chosen_levels' text.
page_answer read_input_step(page_input& in, std::string schedule_text, std::string_view roster_text,
                            const page_keep& keep = {}, std::string_view levels_list = {});

// The same reading and the same answer, for a check alone: the meetings are read
// and checked but not kept, so that a large schedule costs no meeting table.
page_answer check_input_step(std::string schedule_text, std::string_view roster_text,
                             const page_keep& keep = {}, std::string_view levels_list = {});

// One line per country of two or more pairs (a bye, bye=yes, is nobody's
// compatriot), latest round first: the country, its
// pairs, the latest round in which two of them meet and the two pair numbers
// that meet then ("-" when they never meet), tab-separated.
page_answer explain_step(std::string schedule_text, std::string_view numbered_text);

// The same for every level chosen, as pairsheet --countries --separate reads the
// numbered roster: a first line with the score in the words of the report lines
// ("6/69, club 3/17"), then one line per value of two or more pairs, each level's
// in turn, latest round first within it: the level, the value, its pairs, its
// latest round and the pair numbers that meet then, tab-separated.
page_answer explain_levels_step(std::string schedule_text, std::string_view numbered_text,
                                std::string_view levels_list);

// The most meetings whose sheets the page makes: a round robin of 200 pairs. A
// larger field's sheets are more than a browser holds in one page at a time.
constexpr long long page_sheet_meetings = 20000;

// pairsheet's printable HTML of the round lists, table cards and pair cards of a
// schedule and its numbered roster, line k being pair number k.
page_answer sheets_step(std::string schedule_text, std::string_view numbered_text);
