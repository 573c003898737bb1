// The report lines of the exact search: the lower bound at the start, every better
// numbering with the seconds elapsed, and the final verdict. They go through the
// suite's report writer, to standard error or kept for a test.
#pragma once

#include "common/report.h"
#include "common/score.h"

// "Lower bound R/S"
void report_lower_bound(report_stream& report, score bound);
// "Lower bound R/S after T seconds": a bound raised during the search.
void report_bound_raised(report_stream& report, score bound, double seconds);
// "Score R/S after T seconds"
void report_score(report_stream& report, score found, double seconds);
// "Optimal score R/S, proven in T seconds", and a note when the sum is held at its
// largest value.
void report_optimal(report_stream& report, score best, double seconds);
// "Time limit reached: best score R/S, lower bound R/S", with the same note.
void report_time_limit(report_stream& report, score best, score bound);
