// The search driver: repeats numbering tries within a budget of tries, keeps the
// best numbering, reports every improvement, and lengthens the run while
// improvements keep coming late, up to a horizon of time.
#pragma once

#include <cstdint>

#include "common/clock.h"
#include "common/progress.h"
#include "common/report.h"
#include "numbering.h"

// The score that stands for "no numbering yet" in the report lines.
constexpr std::int64_t no_score = 1000000;

struct search {
    std::int64_t budget = 0;      // tries to make; it only ever grows
    std::int64_t try_number = 0;  // the try under way
    bool found = false;           // whether a try has finished and been kept
    score best{no_score, no_score};
    std::int64_t best_try = 0;  // the try that made the best numbering; 0 before
    // The seconds on the clock at the first extension check, from which the
    // horizon counts; none before it.
    bool checked = false;
    double first_check = 0;
};

// Ten times the square of the number of pairs.
std::int64_t initial_budget(int totalpairs);

void start_search(search& s, int totalpairs);

// Moves on to the next try; false once the budget, compared afresh every time,
// is spent.
bool next_try(search& s);

// What a try made must beat to be kept.
score search_limit(const search& s);

// Takes the score of the try under way. On an improvement it writes the
// improvement line, extends the budget when the improvement came after the first
// tenth of it (reading the clock only then), keeps the score and returns true: the
// caller then saves the numbering.
bool record_try(search& s, score made, search_clock& clock, report_stream& reports);

// Makes the next try and saves its numbering into bestnumbering when it improves.
// False, with no try made, once the search is over: the budget spent, a score that
// nothing beats, or the search interrupted.
bool search_once(search& s, numbering_state& t, search_clock& clock, report_stream& reports);

// Makes the tries and saves the best numbering into bestnumbering.
void run_search(search& s, numbering_state& t, search_clock& clock, report_stream& reports);

// What the status line shows of the search.
search_status status_of(const search& s);
// The same, written into the status that the clock draws from (clock.h).
void show_status(const search& s, search_status& status);

// "Found best possibility at try ..."
void report_final(const search& s, report_stream& reports);
