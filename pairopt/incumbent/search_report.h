// The report lines of the exact search: the lower bound at the start, every better
// numbering with the seconds elapsed, and the final verdict. They go through the
// suite's report writer, to standard error or kept for a test. At a terminal the
// status line, redrawn at the clock's readings, shows the best score, the bound
// and the step under way.
#pragma once

#include <string_view>

#include "common/clock.h"
#include "common/report.h"
#include "common/score.h"
#include "pairopt/core/problem.h"

// "Lower bound R/S"
void report_lower_bound(report_stream& report, score bound);
// "Lower bound R/S after T seconds": a bound raised during the search.
void report_bound_raised(report_stream& report, score bound, double seconds);
// "Score R/S after T seconds", T read from the clock, whose status line then
// shows that score.
void report_score(report_stream& report, score found, search_clock& clock);
// Each verdict below ends with `kept`, the clause of kept_clause or nothing.
// "Optimal score R/S, proven in T seconds", and a note when the sum is held at its
// largest value. With `limited`, the clause "; short of memory, it went slower,
// but the score is proven" says that the room for sets or for the memo of states
// ran out on the way, so that the search walked or explored again what it could
// not keep.
void report_optimal(report_stream& report, score best, double seconds, bool limited = false,
                    std::string_view kept = "");
// "Time limit reached: best score R/S, lower bound R/S", or "Interrupted: ..." when
// a signal stopped the search, with the note and the clause "; short of memory, it
// went slower: a longer time limit may prove more".
void report_unproven(report_stream& report, score best, score bound, bool interrupted,
                     bool limited = false, std::string_view kept = "");
// "Out of memory: best score R/S, lower bound R/S": an allocation failed during
// the search, which stopped there on its best numbering.
void report_out_of_memory(report_stream& report, score best, score bound,
                          std::string_view kept = "");

// The lines above with their scores given as text (levels_text for a search of
// several levels) and what follows the score, `tail`, given whole: the search
// of separation levels writes its lines through these, so that every line has
// one form.
void report_lower_bound_text(report_stream& report, std::string_view bound);
// With the status line showing `shown`.
void report_score_text(report_stream& report, std::string_view found, score shown,
                       search_clock& clock);
void report_optimal_text(report_stream& report, std::string_view best, double seconds,
                         std::string_view tail);
void report_unproven_text(report_stream& report, std::string_view best, std::string_view bound,
                          bool interrupted, std::string_view tail);

// "; M of K kept pairs moved": of the K numbers that an earlier numbering kept
// gave to an owner (kept_owner, per pair number, no_pin for a free one), the M
// that the numbering gives to another. Empty without a numbering kept.
std::string kept_clause(const owner_table& kept_owner, const owner_table& owner);

// The step of the search that the status line names from now on: "greedy start",
// "lower bound".
void show_phase(search_clock& clock, std::string_view phase);
// A step at a round cap, "cap R: sets" (then prices, hunt, search), with the
// lower bound proven by then.
void show_cap_phase(search_clock& clock, int cap, std::string_view step, score bound);
