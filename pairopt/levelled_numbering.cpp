#include "pairopt/levelled_numbering.h"

#include <algorithm>

#include "common/fatal.h"
#include "common/index.h"
#include "pairopt/bounds/least_rounds.h"
#include "pairopt/core/fixed.h"
#include "pairopt/driver/solver.h"
#include "pairopt/incumbent/search_report.h"
#include "pairopt/levelled/level_report.h"
#include "pairopt/levelled/level_search.h"
#include "pairopt/levelled/level_swaps.h"
#include "pairopt/nested/nested_search.h"
#include "pairopt/optimal_numbering.h"
#include "pairopt/roster_levels.h"
#include "pairopt/roster_nested.h"

namespace {

// Seconds that the least rounds of a level's values may take.
constexpr double least_seconds = 0.3;
// The levels' own search places one number a step, to the depth of the field:
// beyond this many pairs it does not finish, and it does not run.
constexpr int most_searched_pairs = 64;
// The levels' swaps before the nested search (pairopt/nested/): a few kicks in
// a fifth of the time left, for a good start, since the nested search finds the
// best itself; when less than a few seconds are left, where the nested search
// seldom ends and the swaps' numbering is the one written, every kick in half.
constexpr double nested_swaps_share = 0.2;
constexpr std::int64_t nested_kicks = 300;
constexpr double short_seconds = 5;

struct swaps_time {
    double share = 1.0;
    std::int64_t kicks = 0;
};

swaps_time swaps_before(search_clock& clock, bool nested, std::int64_t kicks)
{
    if (!nested)
        return {1.0, kicks};
    if (clock.limit - elapsed_seconds(clock) < short_seconds)
        return {0.5, kicks};
    return {nested_swaps_share, std::min(kicks, nested_kicks)};
}
// The seconds that a level nested in the first takes alone, at most a tenth of
// the time left: the nested search needs its bound only to start from.
constexpr double nested_alone_seconds = 1.0;

double nested_alone_share(search_clock& clock)
{
    const double left = clock.limit - elapsed_seconds(clock);
    return left <= 0 ? 0.1 : std::min(0.1, nested_alone_seconds / left);
}
// On a field that the levels' own search may finish, the part of the time that
// the nested search leaves it: little, since the nested search finishes first
// wherever the other could.
constexpr double nested_share_small = 0.9;

// Each level's search alone takes an even share of the time left, half of it
// when the levels' own search comes after them.
double level_share(std::size_t l, std::size_t levels, bool searched_after)
{
    const double share = 1.0 / static_cast<double>(levels - l);
    return searched_after ? share / 2 : share;
}

// Whether every numbering scores alike at the level: one value that every pair
// holds, or no value of two pairs.
bool scores_alike(const level_values& level)
{
    std::vector<int> pairs(level.values.size(), 0);
    for (int v : level.of_line)
        if (v != alone_at_level)
            ++pairs[at(v)];
    const bool one_for_all =
        level.values.size() == 1 && static_cast<std::size_t>(pairs[0]) == level.of_line.size();
    return one_for_all || std::all_of(pairs.begin(), pairs.end(), [](int n) { return n < 2; });
}

// The greedy tries of the numbering program, which take no country of more than
// max_country_pairs; a national event separated by clubs has one country of
// all its pairs, and then the search starts from the roster's order instead.
void start_numbering(const schedule& s, roster& r, const search_limits& limits, search_clock& clock)
{
    for (int c = 0; c < r.ncountries; ++c)
        if (r.countries[c].npairs > max_country_pairs) {
            std::vector<int> next(at(r.totalpairs) + 1, 0);
            for (pair& q : r.pairs)
                r.bestnumbering[at(q.first + next[at(q.first)]++)] = &q;
            return;
        }
    greedy_start(s, r, limits.greedy_tries, clock);
}

// The result of a search of one level.
levelled_result levels_of(const solver_result& found)
{
    return {{found.best_score},
            {found.optimal ? found.best_score : found.bound},
            found.optimal ? 1 : 0,
            found.optimal,
            found.proof_seconds};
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
void set_least_rounds(roster_levels& rl, std::size_t l, const roster_problem& rp,
                      search_clock& clock, const search_limits& limits)
{
    levelled_problem& lp = rl.problem;
    const numbering_problem& p = rp.problem;
    search_clock part = seconds_of(clock, least_seconds);
    const std::vector<int> least = least_rounds(p, meeting_rounds(p), part, limits);
    catch_up(clock, part);
    std::vector<int> class_of(p.countries.size(), 0);
    for (std::size_t c = 0; c < p.classes.size(); ++c)
        for (int member : p.classes[c].members)
            class_of[at(member)] = static_cast<int>(c);
    for (const auto& [q, owner] : rp.owner)
        lp.least[l][at(lp.units[at(rl.unit.at(q))].value[l])] = least[at(class_of[at(owner)])];
}

struct level_run {
    const schedule* sched = nullptr;
    roster* pairs = nullptr;
    std::vector<level_values> values;
    roster_levels rl;
    level_scores bound;
    bool first_proven = false;  // the first level's search alone proved its best
};

// The second level nested in the first (clubs within countries), when it is
// and no limit of moves binds: the first level's problem and its clubs as parts.
struct nested_levels {
    bool applies = false;
    roster_problem rp;
    nested_units nu;
};

void find_nesting(const level_run& run, const kept_numbers& kept, nested_levels& n)
{
    if (!run.first_proven || run.values.size() != 2 || scores_alike(run.values[1]))
        return;
    make_roster_problem(n.rp, *run.sched, *run.pairs, kept, &run.values[0]);
    n.applies = !has_moves_limit(n.rp.problem) && nest_units(run.rl, n.rp, n.nu);
}

// Every level's bound and least rounds, and the best numbering of each level
// alone as a table of units, pins and moves kept: the first level's, which
// starts the levels' search unless another beats it level after level (a level
// that every numbering scores alike, one country, say, leaves the next one's
// best the best of all).
std::vector<unit_table> search_each_level(level_run& run, search_clock& clock,
                                          const search_limits& limits, const kept_numbers& kept,
                                          nested_levels& n)
{
    std::vector<unit_table> found_tables;
    std::vector<pair*> first_best = run.pairs->bestnumbering;  // where the later levels start
    const std::size_t levels = run.values.size();
    for (std::size_t l = 0; l < levels; ++l) {
        if (scores_alike(run.values[l])) {
            run.bound.push_back(unit_scores(run.rl.problem, units_of_best(run.rl, *run.pairs))[l]);
            continue;
        }
        roster_problem rp;
        // A level nested in the first gets its bound from the nested search, which
        // needs little from this one.
        const double share =
            n.applies ? nested_alone_share(clock)
                      : level_share(l, levels, run.rl.problem.npairs <= most_searched_pairs);
        const solver_result found =
            search_one_level(*run.sched, *run.pairs, run.values[l], clock, share, limits,
                             l == 0 ? kept : kept_numbers{}, rp);
        run.bound.push_back(found.optimal ? found.best_score : found.bound);
        set_least_rounds(run.rl, l, rp, clock, limits);
        save_owners(rp, *run.pairs, found.best);
        found_tables.push_back(units_of_best(run.rl, *run.pairs));
        repair_units(run.rl.problem, found_tables.back());
        if (l == 0) {
            first_best = run.pairs->bestnumbering;
            run.first_proven = found.optimal;
            find_nesting(run, kept, n);
        } else
            run.pairs->bestnumbering = first_best;
    }
    if (found_tables.empty()) {
        // Every level scores alike: the greedy start, which knows nothing of pins.
        found_tables.push_back(units_of_best(run.rl, *run.pairs));
        repair_units(run.rl.problem, found_tables.back());
    }
    return found_tables;
}

// The best of the tables, level after level.
unit_table best_table(const levelled_problem& p, const std::vector<unit_table>& tables)
{
    std::size_t best = 0;
    level_scores best_scores = unit_scores(p, tables[0]);
    for (std::size_t i = 1; i < tables.size(); ++i)
        if (const level_scores s = unit_scores(p, tables[i]); levels_beat(s, best_scores)) {
            best = i;
            best_scores = s;
        }
    return tables[best];
}

// The levels, from the first, whose best meets its bound: each bound holds
// for every numbering, so a level that meets it after levels proven is proven.
int proven_levels(const level_scores& best, const level_scores& bound)
{
    int proven = 0;
    while (at(proven) < best.size() && best[at(proven)] == bound[at(proven)])
        ++proven;
    return proven;
}

// Both levels searched as one by the first's caps (pairopt/nested/), within
// `share` of the time left. The best and the bound take what it finds; true
// when it proves the second level.
bool search_nested_levels(const level_run& run, const nested_levels& n, unit_table& units,
                          levelled_result& result, const level_reporter& reporter,
                          search_clock& clock, const search_limits& limits, double share)
{
    const levelled_problem& p = run.rl.problem;
    search_clock part = share_of(clock, share);
    const nested_outcome found =
        search_nested({&n.rp.problem, n.nu.parts, n.nu.pinned_part, result.best[0], result.bound[1],
                       result.best[1], &limits},
                      part);
    catch_up(clock, part);
    if (found.found) {
        units = nested_table(p, n.nu, found.numbering, found.part);
        const level_scores before = result.best;
        result.best = unit_scores(p, units);
        if (result.best != level_scores{result.bound[0], found.found_score})
            invariant_failed("the nested search's numbering scores otherwise than it found");
        if (levels_beat(result.best, before))
            report_level_score(reporter, result.best, units);
    }
    if (levels_beat({result.bound[1]}, {found.bound}))
        result.bound[1] = found.bound;
    return found.proven;
}

levelled_result several_levels(const schedule& s, roster& r, const std::vector<std::string>& levels,
                               search_clock& clock, report_stream& report,
                               const search_limits& limits, const kept_numbers& kept,
                               std::vector<unit_table>* shown)
{
    start_numbering(s, r, limits, clock);
    level_run run{&s, &r, {}, {}, {}};
    const std::vector<level_line> lines = roster_level_lines(r, read_roster_fixes(r));
    for (const std::string& level : levels)
        run.values.push_back(values_at(level, lines));
    make_roster_levels(run.rl, s, r, run.values, kept);
    const levelled_problem& p = run.rl.problem;
    nested_levels n;
    unit_table units = best_table(p, search_each_level(run, clock, limits, kept, n));
    const level_reporter reporter{&report, &clock, &levels, shown};
    report_level_bound(reporter, run.bound);
    level_scores best = unit_scores(p, units);
    report_level_score(reporter, best, units);
    if (limits.level_kicks >= 0 && best != run.bound) {
        // Where the nested search follows, the swaps find it a good start within
        // a part of the time.
        const swaps_time t = swaps_before(clock, n.applies, limits.level_kicks);
        search_clock part = share_of(clock, t.share);
        level_reporter swapping = reporter;
        swapping.clock = &part;
        best = improve_by_swaps(p, units, swapping, {t.kicks, 1, run.bound});
        catch_up(clock, part);
    }
    levelled_result result{best, run.bound, 0, false, 0};
    const bool small = p.npairs <= most_searched_pairs;
    const bool nested = n.applies && result.best != result.bound && !time_is_up(clock) &&
                        search_nested_levels(run, n, units, result, reporter, clock, limits,
                                             small ? nested_share_small : 1.0);
    // Either search, run to its end, proves the best.
    if (nested || (result.best != result.bound && small && !time_is_up(clock) &&
                   search_levels(p, units, result.best, result.bound, reporter).exhausted))
        result.bound = result.best;
    result.proven = proven_levels(result.best, result.bound);
    result.optimal = result.proven == static_cast<int>(levels.size());
    result.proof_seconds = elapsed_seconds(clock);
    save_units(run.rl, r, units);
    if (result.optimal)
        report_level_optimal(reporter, result.best, result.proof_seconds,
                             kept_clause(p.kept, units));
    else
        report_level_unproven(reporter, result.best, result.bound, result.proven,
                              kept_clause(p.kept, units));
    return result;
}

}  // namespace

levelled_result levelled_numbering(const schedule& s, roster& r,
                                   const std::vector<std::string>& levels, search_clock& clock,
                                   report_stream& report, const search_limits& limits,
                                   const kept_numbers& kept, levelled_shown* shown)
{
    if (levels.size() > 1)
        return several_levels(s, r, levels, clock, report, limits, kept,
                              shown == nullptr ? nullptr : &shown->units);
    std::vector<owner_table>* owners = shown == nullptr ? nullptr : &shown->owners;
    if (levels == default_levels())
        return levels_of(optimal_numbering(s, r, clock, report, limits, owners, kept));
    const level_values level = values_at(levels[0], roster_level_lines(r, read_roster_fixes(r)));
    start_numbering(s, r, limits, clock);
    return levels_of(search_from_start(s, r, clock, report, limits, owners, kept, &level));
}
