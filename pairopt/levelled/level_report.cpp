/*
 * Turns level scores into text with the reporter's level names and hands it to the general report
 * functions, which take the reporter's stream and, where needed, its clock. The reporter's
 * pointers to names, report and clock are followed without a check, so they must be set.
 */
#include "pairopt/levelled/level_report.h"

#include "pairopt/incumbent/search_report.h"

namespace {

std::string text_of(const level_reporter& r, const level_scores& scores)
{
    return levels_text(*r.names, scores);
}

std::string proven_clause(const level_reporter& r, int proven)
{
    if (proven == 0)
        return "; no level proven";
    // With names country and club, proven = 2 gives "; levels proven: country, club". Levels are
    // proven from the first on, and proven may not exceed the number of names.
    std::string clause = "; levels proven: ";
    for (int l = 0; l < proven; ++l)
        clause += (l > 0 ? ", " : "") + (*r.names)[static_cast<std::size_t>(l)];
    return clause;
}

}  // namespace

void report_level_bound(const level_reporter& r, const level_scores& bound)
{
    report_lower_bound_text(*r.report, text_of(r, bound));
}

void report_level_score(const level_reporter& r, const level_scores& found, const unit_table& units)
{
    if (r.shown != nullptr)
        r.shown->push_back(units);
    // The first level's score goes along separately as a number; an empty list gives a default
    // score instead of reading past its end.
    report_score_text(*r.report, text_of(r, found), found.empty() ? score{} : found[0], *r.clock);
}

void report_level_optimal(const level_reporter& r, const level_scores& best, double seconds,
                          std::string_view kept)
{
    report_optimal_text(*r.report, text_of(r, best), seconds, kept);
}

void report_level_unproven(const level_reporter& r, const level_scores& best,
                           const level_scores& bound, int proven, std::string_view kept)
{
    report_unproven_text(*r.report, text_of(r, best), text_of(r, bound), stop_requested(*r.clock),
                         proven_clause(r, proven) + std::string(kept));
}
