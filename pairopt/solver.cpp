#include "solver.h"

#include <algorithm>

#include "cap_heuristic.h"
#include "cap_search.h"
#include "compatriot_bound.h"
#include "local_search.h"
#include "search_report.h"
#include "symmetry.h"

std::vector<int> meeting_rounds(const numbering_problem& p)
{
    std::vector<int> rounds{0};
    for (int a = 1; a <= p.npairs; ++a)
        for (int b = a + 1; b <= p.npairs; ++b)
            rounds.push_back(play_in_round(*p.sched, a, b));
    std::sort(rounds.begin(), rounds.end());
    rounds.erase(std::unique(rounds.begin(), rounds.end()), rounds.end());
    return rounds;
}

namespace {

// The slice of the local search, in seconds: short enough that a large field's
// improvements are told as they come.
constexpr double improvement_slice = 0.25;

// Seconds that the bound at the start may take before the first numbering is
// told; the rest of it comes after the local search.
constexpr double quick_bound_seconds = 0.3;

// Whether a country of this make-up has any set of numbers under the cap; -1 when
// the answer did not come within its steps or the time.
int has_set(const numbering_problem& p, const country_class& k, int cap, std::int64_t steps,
            search_clock& clock)
{
    cap_graph graph;
    build_cap_graph(graph, p, cap);
    set_walk walk;
    start_walk(walk, p, graph, k.need, graph.all.data(), 0, &clock);
    walk.most_steps = steps;
    if (next_set(walk))
        return 1;
    return walk.timed_out || walk.gave_up ? -1 : 0;
}

// The highest sum of a numbering within the cap: every country at the cap.
std::int64_t most_sum(const numbering_problem& p, int cap)
{
    const auto countries = static_cast<std::int64_t>(p.countries.size());
    return std::min(saturating_times(countries, square(cap)), no_sum - 1);
}

// The lower bound of the sum: every country at least its own least round.
std::int64_t least_sum(const numbering_problem& p, const std::vector<int>& least)
{
    std::int64_t sum = 0;
    for (std::size_t c = 0; c < p.classes.size(); ++c)
        sum = saturating_add(
            sum, saturating_times(static_cast<std::int64_t>(p.classes[c].members.size()),
                                  square(least[c])));
    return sum;
}

// What the search knows between caps, and what it needs at every one.
struct solve_state {
    const numbering_problem* problem = nullptr;
    std::vector<int> least;  // per class: its least round
    bool symmetric = false;  // the rotation within groups keeps every meeting round
    search_limits limits;
    search_clock* clock = nullptr;
    report_stream* report = nullptr;
    solver_result result;
    std::vector<owner_table>* shown = nullptr;  // takes the numbering of every Score line
    score told_bound;                           // the bound of the last Lower bound line
};

// Takes a better numbering as the best one and reports it.
void take_numbering(solve_state& st, const owner_table& owner)
{
    st.result.best = owner;
    st.result.best_score = numbering_score(*st.problem, owner);
    if (st.shown != nullptr)
        st.shown->push_back(owner);
    report_score(*st.report, st.result.best_score, *st.clock);
}

// Reports the bound when it passes the last one told, while it is still below
// the best numbering (reaching it is the Optimal line's to say).
void tell_bound(solve_state& st)
{
    const score bound = st.result.bound;
    if (!score_beats(st.told_bound, bound) || !score_beats(bound, st.result.best_score))
        return;
    st.told_bound = bound;
    report_bound_raised(*st.report, bound, elapsed_seconds(*st.clock));
}

// Raises the bound, never lowers it, and reports it.
void raise_bound(solve_state& st, score bound)
{
    if (score_beats(st.result.bound, bound))
        st.result.bound = bound;
    tell_bound(st);
}

// Local search on the best numbering in slices, each better numbering reported
// as its slice ends, until no swap or deal lowers the score.
void improve_best(solve_state& st)
{
    search_clock& clock = *st.clock;
    const double limit = clock.limit;
    owner_table owner = st.result.best;
    local_walk walk;
    while (!walk.settled && !time_is_up(clock)) {
        clock.limit = std::min(limit, elapsed_seconds(clock) + improvement_slice);
        improve_numbering(*st.problem, owner, walk, clock);
        clock.limit = limit;
        if (score_beats(numbering_score(*st.problem, owner), st.result.best_score))
            take_numbering(st, owner);
    }
}

// Prices the cap's sets against an upper sum and raises the bound of the sum
// with what they prove.
void price(solve_state& st, cap_sets& cs, std::int64_t upper, std::size_t work)
{
    show_cap_phase(*st.clock, cs.cap, "prices", st.result.bound);
    cs = price_cap(std::move(cs), upper, work, *st.clock);
    score& bound = st.result.bound;
    bound.sum = std::max(bound.sum, sum_bound(cs));
    // A sum beyond the cap's largest proves the cap empty: the next round's bound
    // says so.
    if (bound.sum <= most_sum(*st.problem, static_cast<int>(bound.round)))
        tell_bound(st);
}

// Swaps may find a numbering within the cap long before the search does; it then
// gives the prices a target to aim at. The sum a numbering must now beat.
std::int64_t hunt(solve_state& st, cap_sets& cs, std::int64_t best_sum)
{
    show_cap_phase(*st.clock, cs.cap, "hunt", st.result.bound);
    owner_table hunted = st.result.best;
    const numbering_problem& p = *st.problem;
    if (!hunt_within_cap(p, hunted, cs.cap, st.limits.hunt_trials,
                         static_cast<std::uint64_t>(cs.cap), *st.clock))
        return best_sum;
    improve_numbering(p, hunted, *st.clock);
    take_numbering(st, hunted);
    price(st, cs, st.result.best_score.sum, st.limits.thorough_prices);
    return st.result.best_score.sum;
}

// The options of the search under the cap: below best_sum, and, without a
// numbering at this round yet, to stop at the first one found, whose sum then
// gives the prices a target.
cap_search_options search_options(const solve_state& st, const cap_sets& cs, std::int64_t best_sum)
{
    cap_search_options options;
    options.best_sum = best_sum;
    options.stop_at_first = st.result.best_score.round != cs.cap;
    options.memo_bytes = st.limits.memo_bytes;
    options.shown = st.shown;
    if (st.symmetric) {
        const auto [c, g] = symmetry_breaker(*st.problem, cs);
        if (c >= 0) {
            options.forced_class = c;
            options.forced_number = st.problem->groups[at(g)].first;
        }
    }
    return options;
}

// The search under the cap; after a first numbering that stopped it, the prices
// aim at that numbering's sum and the search goes on below it.
cap_result search(solve_state& st, cap_sets& cs, std::int64_t best_sum)
{
    show_cap_phase(*st.clock, cs.cap, "search", st.result.bound);
    cap_search_options options = search_options(st, cs, best_sum);
    cap_result found = search_cap(cs, options, *st.clock, st.report);
    if (!found.stopped || found.timed_out || st.result.bound.sum >= found.best_sum)
        return found;
    price(st, cs, found.best_sum, st.limits.thorough_prices);
    if (st.result.bound.sum >= found.best_sum)
        return found;
    options.best_sum = found.best_sum;
    options.stop_at_first = false;
    cap_result better = search_cap(cs, options, *st.clock, st.report);
    better.forgot = better.forgot || found.forgot;
    if (!better.found) {
        better.found = true;
        better.best = std::move(found.best);
        better.best_sum = found.best_sum;
    }
    return better;
}

enum class cap_outcome { solved, empty, timed_out };

// One cap: its sets, their prices, the hunt and the search. Solved when the best
// numbering has this round and no lower sum within the cap remains.
cap_outcome solve_cap(solve_state& st, int cap)
{
    const numbering_problem& p = *st.problem;
    solver_result& result = st.result;
    show_cap_phase(*st.clock, cap, "sets", result.bound);
    cap_sets cs;
    const cap_fit fit = prepare_cap(cs, p, cap, st.least, st.limits, *st.clock);
    if (fit != cap_fit::fits)
        return fit == cap_fit::timed_out ? cap_outcome::timed_out : cap_outcome::empty;
    // A numbering within the cap has at most the cap's square per country: a
    // bound above that proves that there is none.
    const bool held = result.best_score.round == cap;
    std::int64_t best_sum = held ? result.best_score.sum : most_sum(p, cap) + 1;
    raise_bound(st, {cap, least_sum(p, st.least)});
    price(st, cs, best_sum - 1, held ? st.limits.thorough_prices : st.limits.quick_prices);
    if (!held && result.bound.sum < best_sum)
        best_sum = hunt(st, cs, best_sum);
    cap_result found;
    if (result.bound.sum < best_sum)
        found = search(st, cs, best_sum);
    result.limited = result.limited || cs.held_back || found.forgot;
    if (found.found) {
        result.best = found.best;
        result.best_score = numbering_score(p, result.best);
    }
    if (found.timed_out)
        return cap_outcome::timed_out;
    if (found.found || result.best_score.round == cap)
        return cap_outcome::solved;
    return cap_outcome::empty;
}

// The bound of every class alone.
score class_bound(const numbering_problem& p, const std::vector<int>& least)
{
    return {least.empty() ? 0 : *std::max_element(least.begin(), least.end()), least_sum(p, least)};
}

// The least rounds of the classes within a short time, so that the first
// numbering is told at once on a large field; cut when that time ran out.
std::vector<int> quick_least(const numbering_problem& p, const std::vector<int>& rounds,
                             search_clock& clock, const search_limits& limits, bool& cut)
{
    const double limit = clock.limit;
    clock.limit = std::min(limit, elapsed_seconds(clock) + quick_bound_seconds);
    std::vector<int> least = least_rounds(p, rounds, clock, limits);
    cut = time_is_up(clock);
    clock.limit = limit;
    return least;
}

// The least rounds again with the whole time, after a quick start was cut: from
// where the quick start left each class, whose caps below are proven empty.
void deepen_bound(solve_state& st, const std::vector<int>& rounds)
{
    st.least = least_rounds(*st.problem, rounds, *st.clock, st.limits, st.least);
    raise_bound(st, class_bound(*st.problem, st.least));
}

// The bound at the start, the starting numbering as the best, improved by local
// search, and the bound again when the start had no time for it.
solve_state start_solve(const numbering_problem& p, const owner_table& start,
                        const std::vector<int>& rounds, search_clock& clock, report_stream& report,
                        const search_limits& limits, std::vector<owner_table>* shown)
{
    bool cut = false;
    const std::vector<int> least = quick_least(p, rounds, clock, limits, cut);
    solve_state st{&p, least, false, limits, &clock, &report, {}, shown, {}};
    solver_result& result = st.result;
    result.bound = class_bound(p, least);
    st.told_bound = result.bound;
    report_lower_bound(report, result.bound);
    take_numbering(st, start);
    if (score_beats(result.bound, result.best_score))
        improve_best(st);
    if (cut && !time_is_up(clock))
        deepen_bound(st, rounds);
    result.optimal = !score_beats(result.bound, result.best_score);
    st.symmetric = !result.optimal && rotation_keeps_meetings(p);
    return st;
}

}  // namespace

std::vector<int> least_rounds(const numbering_problem& p, const std::vector<int>& rounds,
                              search_clock& clock, const search_limits& limits,
                              const std::vector<int>& from)
{
    std::vector<int> floor = compatriot_rounds(p, rounds);
    for (std::size_t c = 0; c < from.size(); ++c)
        floor[c] = std::max(floor[c], from[c]);
    std::vector<int> least;
    for (std::size_t c = 0; c < p.classes.size(); ++c) {
        const country_class& k = p.classes[c];
        // The least index of a cap with a set: every cap below lo has none, the cap
        // at hi has one (the last round of the table joins every two numbers).
        std::size_t hi = rounds.size() - 1;
        auto lo = static_cast<std::size_t>(
            std::lower_bound(rounds.begin(), rounds.end(), floor[c]) - rounds.begin());
        while (lo < hi && !time_is_up(clock)) {
            const std::size_t mid = (lo + hi) / 2;
            // A cap whose answer did not come is searched below as if it had a
            // set: lo moves only past caps proven empty.
            if (has_set(p, k, rounds[mid], limits.bound_steps, clock) == 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        least.push_back(rounds[lo]);
    }
    return least;
}

solver_result solve_numbering(const numbering_problem& p, const owner_table& start,
                              search_clock& clock, report_stream& report,
                              const search_limits& limits, std::vector<owner_table>* shown)
{
    const std::vector<int> rounds = meeting_rounds(p);
    show_phase(clock, "lower bound");
    solve_state st = start_solve(p, start, rounds, clock, report, limits, shown);
    solver_result& result = st.result;
    for (std::size_t r = 0; r < rounds.size() && !result.optimal; ++r) {
        if (rounds[r] < result.bound.round)
            continue;
        if (rounds[r] > result.best_score.round || time_is_up(clock))
            break;
        const cap_outcome outcome = solve_cap(st, rounds[r]);
        if (outcome == cap_outcome::timed_out)
            break;
        if (outcome == cap_outcome::solved) {
            result.bound = result.best_score;
            result.optimal = true;
        } else if (r + 1 < rounds.size()) {
            // No numbering has this round: the bound moves on to the next round.
            raise_bound(st, {rounds[r + 1], least_sum(p, st.least)});
        }
    }
    if (result.optimal)
        report_optimal(report, result.best_score, elapsed_seconds(clock), result.limited);
    else
        report_unproven(report, result.best_score, result.bound, stop_requested(clock),
                        result.limited);
    return result;
}
