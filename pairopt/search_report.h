// The report lines of the exact search on standard error: the lower bound at the
// start, every better numbering with the seconds elapsed, and the final verdict.
// Tests keep the lines in a text instead.
#pragma once

#include <cstdio>
#include <string>

#include "problem.h"

struct search_report {
    std::FILE* file = nullptr;  // null keeps the lines in `kept`
    std::string kept;
    // When set, takes the numbering of every Score line just before the line is
    // written, so that a reader of the lines as they come can take it as well.
    owner_table* numbering = nullptr;
};

// The numbering of the Score line about to be written.
inline void keep_numbering(search_report& report, const owner_table& owner)
{
    if (report.numbering != nullptr)
        *report.numbering = owner;
}

// "Lower bound R/S"
void report_lower_bound(search_report& report, round_sum bound);
// "Score R/S after T seconds"
void report_score(search_report& report, round_sum found, double seconds);
// "Optimal score R/S, proven in T seconds"
void report_optimal(search_report& report, round_sum best, double seconds);
// "Time limit reached: best score R/S, lower bound R/S"
void report_time_limit(search_report& report, round_sum best, round_sum bound);
