#include "pairopt/levelled/level_report.h"

#include <cstdio>

namespace {

std::string seconds_text(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

std::string text_of(const level_reporter& r, const level_scores& scores)
{
    return levels_text(*r.names, scores);
}

std::string proven_clause(const level_reporter& r, int proven)
{
    if (proven == 0)
        return "; no level proven";
    std::string clause = "; levels proven: ";
    for (int l = 0; l < proven; ++l)
        clause += (l > 0 ? ", " : "") + (*r.names)[static_cast<std::size_t>(l)];
    return clause;
}

}  // namespace

void report_level_bound(const level_reporter& r, const level_scores& bound)
{
    write_report(*r.report, "Lower bound " + text_of(r, bound) + "\n");
}

void report_level_score(const level_reporter& r, const level_scores& found, const unit_table& units)
{
    const double seconds = elapsed_seconds(*r.clock);
    if (r.shown != nullptr)
        r.shown->push_back(units);
    if (r.clock->status != nullptr && !found.empty()) {
        r.clock->status->found = true;
        r.clock->status->best_round = found[0].round;
        r.clock->status->best_sum = found[0].sum;
    }
    write_report(*r.report,
                 "Score " + text_of(r, found) + " after " + seconds_text(seconds) + " seconds\n");
}

void report_level_optimal(const level_reporter& r, const level_scores& best, double seconds,
                          std::string_view kept)
{
    write_report(*r.report, "Optimal score " + text_of(r, best) + ", proven in " +
                                seconds_text(seconds) + " seconds" + std::string(kept) + "\n");
}

void report_level_unproven(const level_reporter& r, const level_scores& best,
                           const level_scores& bound, int proven, std::string_view kept)
{
    write_report(*r.report,
                 std::string(stop_requested(*r.clock) ? "Interrupted" : "Time limit reached") +
                     ": best score " + text_of(r, best) + ", lower bound " + text_of(r, bound) +
                     proven_clause(r, proven) + std::string(kept) + "\n");
}
