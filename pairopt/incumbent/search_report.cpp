/*
 * Turns scores, bounds and verdicts into lines of text and hands each one, newline included, to
 * write_report in a single call. For the start bound, the Score line and two of the verdicts, the
 * function that takes a score only makes the text and the tail, and its `_text` partner holds the
 * wording. The raised bound and the out of memory verdict build their lines themselves. The
 * clock's status may be null, and is tested before each use; show_phase and show_cap_phase write
 * to that status alone.
 */
#include "pairopt/incumbent/search_report.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "pairopt/core/fixed.h"

namespace {

std::string seconds_text(double seconds)
{
    // snprintf cuts the text to this buffer rather than run past it. Two decimals are kept, so
    // 3.14159 gives "3.14".
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// A sum held at 2^63 - 1 is a floor of the true one, not the sum itself.
std::string held_note(score s)
{
    return sum_saturated(s) ? " (the sum is too large to count and is shown at its limit)" : "";
}

// Sets walked for want of room to hold them, or states forgotten when the memo was
// full: the search was slower than it could have been with more memory, whose
// limits are the program's own; what a director can give it is more time.
std::string limits_clause(bool limited, bool proven)
{
    if (!limited)
        return "";
    return proven ? "; short of memory, it went slower, but the score is proven"
                  : "; short of memory, it went slower: a longer time limit may prove more";
}

}  // namespace

void report_lower_bound_text(report_stream& report, std::string_view bound)
{
    write_report(report, "Lower bound " + std::string(bound) + "\n");
}

void report_lower_bound(report_stream& report, score bound)
{
    report_lower_bound_text(report, score_text(bound));
}

void report_bound_raised(report_stream& report, score bound, double seconds)
{
    write_report(report, "Lower bound " + score_text(bound) + " after " + seconds_text(seconds) +
                             " seconds\n");
}

void report_score_text(report_stream& report, std::string_view found, score shown,
                       search_clock& clock)
{
    const double seconds = elapsed_seconds(clock);
    // post_numbering reaches this while it holds the incumbent's lock, so there these writes are
    // made under that lock.
    if (clock.status != nullptr) {
        clock.status->found = true;
        clock.status->best_round = shown.round;
        clock.status->best_sum = shown.sum;
    }
    write_report(report,
                 "Score " + std::string(found) + " after " + seconds_text(seconds) + " seconds\n");
}

void report_score(report_stream& report, score found, search_clock& clock)
{
    report_score_text(report, score_text(found), found, clock);
}

void report_optimal_text(report_stream& report, std::string_view best, double seconds,
                         std::string_view tail)
{
    write_report(report, "Optimal score " + std::string(best) + ", proven in " +
                             seconds_text(seconds) + " seconds" + std::string(tail) + "\n");
}

void report_optimal(report_stream& report, score best, double seconds, bool limited,
                    std::string_view kept)
{
    // The tail has a fixed order: memory clause, note on a held sum, then the kept clause. Each
    // part is empty when it does not apply and brings its own separator otherwise.
    report_optimal_text(report, score_text(best), seconds,
                        limits_clause(limited, true) + held_note(best) + std::string(kept));
}

void report_unproven_text(report_stream& report, std::string_view best, std::string_view bound,
                          bool interrupted, std::string_view tail)
{
    // Only the opening words depend on `interrupted`; the rest of the line is the same either way.
    write_report(report, std::string(interrupted ? "Interrupted" : "Time limit reached") +
                             ": best score " + std::string(best) + ", lower bound " +
                             std::string(bound) + std::string(tail) + "\n");
}

void report_unproven(report_stream& report, score best, score bound, bool interrupted, bool limited,
                     std::string_view kept)
{
    report_unproven_text(report, score_text(best), score_text(bound), interrupted,
                         limits_clause(limited, false) + held_note(best) + std::string(kept));
}

void report_out_of_memory(report_stream& report, score best, score bound, std::string_view kept)
{
    write_report(report, "Out of memory: best score " + score_text(best) + ", lower bound " +
                             score_text(bound) + held_note(best) + std::string(kept) + "\n");
}

std::string kept_clause(const owner_table& kept_owner, const owner_table& owner)
{
    // Returning here also keeps begin() + 1 below within the table.
    if (kept_owner.empty())
        return "";
    // Entry 0 is skipped because pair numbers start at 1. With entries 3, no_pin and 5 after it,
    // two are kept, and one of them moved gives "; 1 of 2 kept pairs moved". The plural follows
    // the kept count, not the moved one.
    const auto kept =
        std::count_if(kept_owner.begin() + 1, kept_owner.end(), [](int o) { return o != no_pin; });
    const int moved = moved_numbers(kept_owner, owner);
    return "; " + std::to_string(moved) + " of " + std::to_string(kept) + " kept pair" +
           (kept == 1 ? "" : "s") + " moved";
}

void show_phase(search_clock& clock, std::string_view phase)
{
    if (clock.status != nullptr)
        clock.status->phase = phase;
}

void show_cap_phase(search_clock& clock, int cap, std::string_view step, score bound)
{
    search_status* const status = clock.status;
    if (status == nullptr)
        return;
    // The flag goes with the two values below: it marks that there is a bound to show.
    status->bounded = true;
    status->bound_round = bound.round;
    status->bound_sum = bound.sum;
    // Built in two steps because a string_view is appended with += and not joined by +. Cap 7 with
    // step "sets" gives "cap 7: sets".
    status->phase = "cap " + std::to_string(cap) + ": ";
    status->phase += step;
}
