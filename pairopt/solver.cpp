#include "solver.h"

#include <algorithm>

#include "cap_heuristic.h"
#include "local_search.h"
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

// The class whose first set the search may fix to hold the first number of a
// group, when the schedule's rotation allows it: -1 and group -1 when not.
std::pair<int, int> symmetry_breaker(const numbering_problem& p, const cap_search& search)
{
    for (std::size_t c = 0; c < p.classes.size(); ++c) {
        if (search.sets[c].lazy)
            continue;
        for (std::size_t g = 0; g < p.groups.size(); ++g)
            if (p.classes[c].need[g] > 0 && p.groups[g].last > p.groups[g].first)
                return {static_cast<int>(c), static_cast<int>(g)};
    }
    return {-1, -1};
}

}  // namespace

std::vector<int> least_rounds(const numbering_problem& p, const std::vector<int>& rounds,
                              search_clock& clock, const search_limits& limits)
{
    std::vector<int> least;
    for (const country_class& k : p.classes) {
        // The least index of a cap with a set: every cap below lo has none, the cap
        // at hi has one (the last round of the table joins every two numbers).
        std::size_t lo = 0, hi = rounds.size() - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const int answer = has_set(p, k, rounds[mid], limits.bound_steps, clock);
            if (answer < 0)
                break;
            if (answer == 1)
                hi = mid;
            else
                lo = mid + 1;
        }
        least.push_back(rounds[lo]);
    }
    return least;
}

solver_result solve_numbering(const numbering_problem& p, const owner_table& start,
                              search_clock& clock, report_stream& report,
                              const search_limits& limits)
{
    const std::vector<int> rounds = meeting_rounds(p);
    const std::vector<int> least = least_rounds(p, rounds, clock, limits);
    solver_result result;
    result.bound = {least.empty() ? 0 : *std::max_element(least.begin(), least.end()),
                    least_sum(p, least)};
    report_lower_bound(report, result.bound);
    result.best = start;
    result.best_score = numbering_score(p, start);
    report_score(report, result.best_score, elapsed_seconds(clock));
    result.optimal = !score_beats(result.bound, result.best_score);
    const bool symmetric = !result.optimal && rotation_keeps_meetings(p);

    for (std::size_t r = 0; r < rounds.size() && !result.optimal; ++r) {
        const int cap = rounds[r];
        if (cap < result.bound.round)
            continue;
        if (cap > result.best_score.round || time_is_up(clock))
            break;
        cap_search search;
        search.report = &report;
        const bool fits = prepare_cap(search, p, cap, least, limits, clock);
        if (search.timed_out)
            break;
        if (fits) {
            // A numbering within the cap has at most the cap's square per country:
            // a bound above that proves that there is none.
            const bool held = result.best_score.round == cap;
            search.best_sum = held ? result.best_score.sum : most_sum(p, cap) + 1;
            set_prices(search, search.best_sum - 1, held ? limits.thorough_prices : limits.quick_prices);
            result.bound = {cap, std::max(least_sum(p, least), sum_bound(search))};
            if (!held && result.bound.sum < search.best_sum) {
                // Swaps may find a numbering within the cap long before the search
                // does; it then gives the prices a target to aim at.
                owner_table hunted = result.best;
                if (hunt_within_cap(p, hunted, cap, limits.hunt_trials, static_cast<std::uint64_t>(cap),
                                    clock)) {
                    improve_numbering(p, hunted, clock);
                    result.best = hunted;
                    result.best_score = numbering_score(p, hunted);
                    report_score(report, result.best_score, elapsed_seconds(clock));
                    search.best_sum = result.best_score.sum;
                    set_prices(search, search.best_sum, limits.thorough_prices);
                    result.bound.sum = std::max(result.bound.sum, sum_bound(search));
                }
            }
            if (symmetric) {
                const auto [c, g] = symmetry_breaker(p, search);
                if (c >= 0) {
                    search.forced_class = c;
                    search.forced_number = p.groups[static_cast<std::size_t>(g)].first;
                }
            }
            if (result.bound.sum < search.best_sum) {
                // Without a numbering at this round yet, the first one found gives
                // the prices a target to aim at; the search then starts again.
                search.stop_at_first = result.best_score.round != cap;
                run_cap_search(search);
                if (search.stopped && result.bound.sum < search.best_sum) {
                    search.stop_at_first = search.stopped = false;
                    set_prices(search, search.best_sum, limits.thorough_prices);
                    result.bound.sum = std::max(result.bound.sum, sum_bound(search));
                    if (result.bound.sum < search.best_sum)
                        run_cap_search(search);
                }
            }
            if (search.found) {
                result.best = search.best;
                result.best_score = numbering_score(p, result.best);
            }
            if (search.timed_out)
                break;
            if (search.found || result.best_score.round == cap) {
                result.bound = result.best_score;
                result.optimal = true;
                break;
            }
        }
        // No numbering has this round: the bound moves on to the next round.
        if (r + 1 < rounds.size())
            result.bound = {rounds[r + 1], least_sum(p, least)};
    }
    if (result.optimal)
        report_optimal(report, result.best_score, elapsed_seconds(clock));
    else
        report_time_limit(report, result.best_score, result.bound);
    return result;
}
