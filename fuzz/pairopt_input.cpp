// Fuzz target: the whole input of pairopt, a meeting schedule and the roster, read
// as the program reads it and numbered by the whole search on a fake clock, with
// small work limits so that one input stays short. Either the reading stops with
// one of the suite's messages, or the search writes a numbering that holds each
// pair once on a number of its own group, every pinned pair on its number, with
// the score it reports, never better than the bound it reports, and report lines
// from the bound to the verdict. The input's length chooses the levels that keep
// pairs apart: country alone, as without --separate, or clubs and families too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/subr.h"
#include "fuzz/checks.h"
#include "pairopt/levelled_numbering.h"
#include "pairopt/optimal_numbering.h"
#include "pairopt/roster_problem.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"
#include "tests/rescore.h"

namespace {

// A field of this many pair numbers already has caps, classes and prices to
// explore; larger ones would only make each run slower.
constexpr std::int64_t most_pairs = 64;

// About fifty readings of the fake clock, and little work for every step.
constexpr double clock_limit = 1;
constexpr double clock_step = 0.02;

search_limits small_limits()
{
    search_limits limits;
    limits.greedy_tries = 20;
    limits.bound_steps = 2000;
    limits.quick_prices = 20000;
    limits.thorough_prices = 50000;
    limits.hunt_trials = 2000;
    limits.class_sets = 2000;
    limits.apart_class_sets = 500;
    limits.total_sets = 4000;
    limits.set_bytes = std::size_t{1} << 20;
    limits.memo_bytes = std::size_t{1} << 18;
    return limits;
}

void require_valid_numbering(const roster& r)
{
    std::vector<const pair*> placed;
    for (int k = 1; k <= r.totalpairs; ++k) {
        const pair* p = r.bestnumbering[static_cast<std::size_t>(k)];
        require(p != nullptr, "the numbering leaves a pair number free");
        require(p->first <= k && k <= p->last, "a pair holds a number outside its group");
        placed.push_back(p);
    }
    std::sort(placed.begin(), placed.end());
    require(std::adjacent_find(placed.begin(), placed.end()) == placed.end(),
            "a pair holds two pair numbers");
    require(placed.size() == r.pairs.size(), "the numbering does not hold every pair");
}

void require_report(const std::string& kept, const solver_result& result)
{
    require(kept.rfind("Lower bound ", 0) == 0, "the report does not start with the bound");
    const std::string verdict =
        result.optimal ? "\nOptimal score " + score_text(result.best_score) + ", proven in "
                       : "\nTime limit reached: best score " + score_text(result.best_score) +
                             ", lower bound " + score_text(result.bound);
    require(kept.find(verdict) != std::string::npos, "the final line is not the verdict");
    require(kept.find('-') == std::string::npos, "a score in the report is negative");
}

void number_field(const schedule& s, roster& r)
{
    search_clock clock = fake_clock(clock_limit, clock_step);
    report_stream report;
    open_kept_report(report);
    const solver_result result = optimal_numbering(s, r, clock, report, small_limits());
    require_valid_numbering(r);
    const roster_fixes fixes = read_roster_fixes(r);
    for (std::size_t k = 1; k < fixes.pinned.size(); ++k)
        require(fixes.pinned[k] == nullptr || r.bestnumbering[k] == fixes.pinned[k],
                "a pair tagged number=K does not hold K");
    const score written = recomputed_score(s, r, r.bestnumbering, fixes.byes);
    require(written == result.best_score, "the numbering's score is not the one reported");
    require(!score_beats(result.best_score, result.bound), "the numbering beats the bound");
    require(!result.optimal || result.bound == result.best_score, "an optimum above its bound");
    require_report(report.kept, result);
}

// The score of the written numbering at every level, from the meeting table.
level_scores written_levels(const schedule& s, const roster& r,
                            const std::vector<std::string>& levels)
{
    const roster_fixes fixes = read_roster_fixes(r);
    std::vector<level_line> lines;
    for (int k = 1; k <= r.totalpairs; ++k) {
        const pair* q = r.bestnumbering[static_cast<std::size_t>(k)];
        const bool bye = std::find(fixes.byes.begin(), fixes.byes.end(), q) != fixes.byes.end();
        lines.push_back({q->country->name, q->tail, bye});
    }
    level_scores scores;
    for (const std::string& level : levels) {
        const level_values values = values_at(level, lines);
        std::vector<std::int64_t> latest(values.values.size(), 0);
        for (int a = 1; a <= r.totalpairs; ++a)
            for (int b = a + 1; b <= r.totalpairs; ++b) {
                const int v = values.of_line[static_cast<std::size_t>(a - 1)];
                if (v != alone_at_level && v == values.of_line[static_cast<std::size_t>(b - 1)])
                    latest[static_cast<std::size_t>(v)] = std::max<std::int64_t>(
                        latest[static_cast<std::size_t>(v)], play_in_round(s, a, b));
            }
        scores.push_back(level_score(latest));
    }
    return scores;
}

void number_by_levels(const schedule& s, roster& r, const std::vector<std::string>& levels)
{
    search_clock clock = fake_clock(clock_limit, clock_step);
    report_stream report;
    open_kept_report(report);
    search_limits limits = small_limits();
    limits.level_kicks = 5;
    const levelled_result result = levelled_numbering(s, r, levels, clock, report, limits);
    require_valid_numbering(r);
    const roster_fixes fixes = read_roster_fixes(r);
    for (std::size_t k = 1; k < fixes.pinned.size(); ++k)
        require(fixes.pinned[k] == nullptr || r.bestnumbering[k] == fixes.pinned[k],
                "a pair tagged number=K does not hold K");
    require(written_levels(s, r, levels) == result.best,
            "the numbering's level scores are not the ones reported");
    for (std::size_t l = 0; l < levels.size(); ++l)
        require(!score_beats(result.best[l], result.bound[l]), "a level beats its bound");
    require(!result.optimal || result.bound == result.best, "an optimum above its bound");
    require(report.kept.rfind("Lower bound ", 0) == 0, "the report does not start with the bound");
    require(report.kept.find(result.optimal
                                 ? "\nOptimal score " + levels_text(levels, result.best)
                                 : "\nTime limit reached: best score " +
                                       levels_text(levels, result.best)) != std::string::npos,
            "the final line is not the verdict");
}

// The levels of an input of that length.
std::vector<std::string> levels_of_length(std::size_t size)
{
    switch (size % 4) {
    case 1: return {"club"};
    case 2: return {"country", "club"};
    case 3: return {"family", "country", "club"};
    default: return default_levels();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (announced_pairs(text) > most_pairs)
        return -1;
    static schedule s;
    roster r;
    if (!read_field(text, s, r))
        return 0;
    try {
        const std::vector<std::string> levels = levels_of_length(size);
        if (levels == default_levels())
            number_field(s, r);
        else
            number_by_levels(s, r, levels);
    } catch (const fatal_error& failure) {
        // Only the greedy start can refuse a roster that was read, a country of
        // more pairs than one try places, and the reading of its tags.
        require_suite_message(
            failure.message,
            {"Too many pairs in a country", "Pair %d bad tag %s", "Pair %d bad number=%s",
             "Pair %d bad bye=%s", "Pair %d tag number twice: %s", "Pair %d tag bye twice: %s",
             "Pair %d asks for number=%d, outside its group's pair numbers %d to %d: %s",
             "Pair %d asks for number=%d, which pair %d asks for too: %s"});
    }
    return 0;
}
