// The report lines of a search with separation levels: every level's score in
// the form of levels_text ("6/69, club 3/17"), on the lines that a search of
// one level writes, and a final line that says how many levels are proven.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/report.h"
#include "pairseat/levels.h"

struct level_reporter {
    report_stream* report = nullptr;
    search_clock* clock = nullptr;
    const std::vector<std::string>* names = nullptr;
};

// "Lower bound 6/60, club 2/12"
void report_level_bound(const level_reporter& r, const level_scores& bound);
// "Score 6/69, club 3/17 after T seconds", and the status line shows the first
// level's score.
void report_level_score(const level_reporter& r, const level_scores& found);
// "Optimal score ..., proven in T seconds" with `kept` (kept_clause) after it.
void report_level_optimal(const level_reporter& r, const level_scores& best, double seconds,
                          std::string_view kept);
// "Time limit reached: best score ..., lower bound ...; levels proven: country"
// ("Interrupted: ..." when a signal stopped the search); "; no level proven"
// when even the first is not.
void report_level_unproven(const level_reporter& r, const level_scores& best,
                           const level_scores& bound, int proven, std::string_view kept);
