#include "pairopt/levelled_numbering.h"

#include <algorithm>

#include "common/index.h"
#include "pairopt/bounds/least_rounds.h"
#include "pairopt/driver/solver.h"
#include "pairopt/incumbent/search_report.h"
#include "pairopt/levelled/level_report.h"
#include "pairopt/levelled/level_search.h"
#include "pairopt/levelled/level_swaps.h"
#include "pairopt/optimal_numbering.h"
#include "pairopt/roster_levels.h"

namespace {

// The first level's search may take half the time left, and each later level's
// search alone, for its bound, a quarter of what is left then; the levels' own
// search has the rest.
constexpr double first_level_share = 0.5;
constexpr double later_level_share = 0.25;
// Seconds that the least rounds of a level's values may take.
constexpr double least_seconds = 0.3;
// The levels' own search places one number a step, to the depth of the field:
// beyond this many pairs it would not finish, and it does not run.
constexpr int most_searched_pairs = 256;

// A copy of the clock that ends after `share` of the time left.
search_clock share_of(search_clock& clock, double share)
{
    search_clock part = clock;
    const double now = elapsed_seconds(part);
    part.limit = std::min(clock.limit, now + (clock.limit - now) * share);
    return part;
}

// A fake clock's readings on the copy count on the clock too.
void catch_up(search_clock& clock, const search_clock& part)
{
    clock.fake_now = std::max(clock.fake_now, part.fake_now);
    clock.readings = std::max(clock.readings, part.readings);
}

// One level's values as the countries of a search of their own, with no report.
solver_result search_one_level(const schedule& s, roster& r, const level_values& level,
                               search_clock& clock, double share, const search_limits& limits,
                               const kept_numbers& kept, roster_problem& rp)
{
    make_roster_problem(rp, s, r, kept, &level);
    search_clock part = share_of(clock, share);
    report_stream quiet;
    open_kept_report(quiet);
    solver_result result =
        solve_numbering(rp.problem, owners_of_best(rp, r), part, quiet, limits, nullptr, nullptr);
    catch_up(clock, part);
    return result;
}

// Each value's least round alone, at every level, from the problem of the level.
void set_least_rounds(levelled_problem& lp, std::size_t l, const roster_problem& rp,
                      const roster& r, const roster_levels& rl, search_clock& clock,
                      const search_limits& limits)
{
    const numbering_problem& p = rp.problem;
    search_clock part = clock;
    part.limit = std::min(clock.limit, elapsed_seconds(part) + least_seconds);
    const std::vector<int> least = least_rounds(p, meeting_rounds(p), part, limits);
    catch_up(clock, part);
    for (const pair& q : r.pairs) {
        const auto owner = rp.owner.find(&q);
        if (owner == rp.owner.end())
            continue;
        const int v = lp.units[at(rl.unit.at(&q))].value[l];
        for (std::size_t c = 0; c < p.classes.size(); ++c)
            for (int member : p.classes[c].members)
                if (member == owner->second)
                    lp.least[l][at(v)] = least[c];
    }
}

struct level_run {
    const schedule* sched = nullptr;
    roster* pairs = nullptr;
    std::vector<level_values> values;
    roster_levels rl;
    level_scores bound;
    bool first_proven = false;
};

// The first level's best numbering to the roster, and every level's bound and
// least rounds.
void search_each_level(level_run& run, search_clock& clock, const search_limits& limits,
                       const kept_numbers& kept)
{
    for (std::size_t l = 0; l < run.values.size(); ++l) {
        roster_problem rp;
        const solver_result found =
            search_one_level(*run.sched, *run.pairs, run.values[l], clock,
                             l == 0 ? first_level_share : later_level_share, limits,
                             l == 0 ? kept : kept_numbers{}, rp);
        if (l == 0) {
            save_owners(rp, *run.pairs, found.best);
            run.first_proven = found.optimal;
        }
        run.bound.push_back(found.optimal ? found.best_score : found.bound);
        set_least_rounds(run.rl.problem, l, rp, *run.pairs, run.rl, clock, limits);
    }
}

// The levels, from the first, whose best meets its bound.
int proven_levels(const level_scores& best, const level_scores& bound, bool first_proven)
{
    int proven = 0;
    while (at(proven) < best.size() && best[at(proven)] == bound[at(proven)] &&
           (proven > 0 || first_proven))
        ++proven;
    return proven;
}

std::string moved_clause(const roster_levels& rl, const unit_table& units)
{
    const levelled_problem& p = rl.problem;
    if (p.kept.empty())
        return "";
    const auto kept = std::count_if(p.kept.begin() + 1, p.kept.end(), [](int u) { return u >= 0; });
    const int moved = unit_moves(p, units);
    return "; " + std::to_string(moved) + " of " + std::to_string(kept) + " kept pair" +
           (kept == 1 ? "" : "s") + " moved";
}

levelled_result several_levels(const schedule& s, roster& r, const std::vector<std::string>& levels,
                               search_clock& clock, report_stream& report,
                               const search_limits& limits, const kept_numbers& kept)
{
    greedy_start(s, r, limits.greedy_tries, clock);
    level_run run{&s, &r, {}, {}, {}, false};
    const std::vector<level_line> lines = roster_level_lines(r, read_roster_fixes(r));
    for (const std::string& level : levels)
        run.values.push_back(values_at(level, lines));
    make_roster_levels(run.rl, s, r, run.values, kept);
    search_each_level(run, clock, limits, kept);
    const level_reporter reporter{&report, &clock, &levels};
    report_level_bound(reporter, run.bound);
    const levelled_problem& p = run.rl.problem;
    unit_table units = units_of_best(run.rl, r);
    repair_units(p, units);
    report_level_score(reporter, unit_scores(p, units));
    level_scores best = unit_scores(p, units);
    if (limits.level_kicks >= 0)
        best = improve_by_swaps(p, units, reporter, {limits.level_kicks, 1});
    levelled_result result{best, run.bound, 0, false, 0};
    if (p.npairs <= most_searched_pairs && !time_is_up(clock) &&
        search_levels(p, units, result.best, run.bound, reporter).exhausted)
        result.bound = result.best;
    result.proven = proven_levels(result.best, result.bound, run.first_proven || result.bound == result.best);
    result.optimal = result.proven == static_cast<int>(levels.size());
    result.proof_seconds = elapsed_seconds(clock);
    save_units(run.rl, r, units);
    if (result.optimal)
        report_level_optimal(reporter, result.best, result.proof_seconds, moved_clause(run.rl, units));
    else
        report_level_unproven(reporter, result.best, result.bound, result.proven,
                              moved_clause(run.rl, units));
    return result;
}

}  // namespace

levelled_result levelled_numbering(const schedule& s, roster& r,
                                   const std::vector<std::string>& levels, search_clock& clock,
                                   report_stream& report, const search_limits& limits,
                                   const kept_numbers& kept)
{
    if (levels.size() > 1)
        return several_levels(s, r, levels, clock, report, limits, kept);
    std::vector<level_values> values;
    if (levels != default_levels())
        values.push_back(values_at(levels[0], roster_level_lines(r, read_roster_fixes(r))));
    const solver_result found = optimal_numbering(s, r, clock, report, limits, nullptr, kept,
                                                  values.empty() ? nullptr : &values[0]);
    return {{found.best_score}, {found.optimal ? found.best_score : found.bound},
            found.optimal ? 1 : 0, found.optimal, found.proof_seconds};
}
