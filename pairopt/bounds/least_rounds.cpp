// The least rounds by bisection over the rounds of the table, one class alone
// at a time, and the sums and start bounds they give.
#include "pairopt/bounds/least_rounds.h"

#include <algorithm>

#include "pairopt/bounds/class_alone.h"
#include "pairopt/bounds/compatriot_bound.h"
#include "pairopt/core/cap_graph.h"
#include "pairopt/core/rotation.h"

namespace {

// Whether a country of this make-up has any set of numbers under the cap; -1 when
// the answer did not come within its steps or the time.
int has_set(const numbering_problem& p, const country_class& k, int cap, bool rotation,
            std::int64_t steps, search_clock& clock)
{
    cap_graph graph;
    build_cap_graph(graph, p, cap);
    lone_search search;
    search.most_steps = steps;
    search.clock = &clock;
    return lone_set(search, p, graph, k.need, rotation);
}

}  // namespace

std::vector<int> least_rounds(const numbering_problem& p, const std::vector<int>& rounds,
                              search_clock& clock, const search_limits& limits,
                              const std::vector<int>& from)
{
    std::vector<int> floor = compatriot_rounds(p, rounds);
    for (std::size_t c = 0; c < from.size(); ++c)
        floor[c] = std::max(floor[c], from[c]);
    const bool rotation = rotation_keeps_meetings(p);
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
            if (has_set(p, k, rounds[mid], rotation, limits.bound_steps, clock) == 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        least.push_back(rounds[lo]);
    }
    return least;
}

std::int64_t least_sum(const numbering_problem& p, const std::vector<int>& least)
{
    std::int64_t sum = 0;
    for (std::size_t c = 0; c < p.classes.size(); ++c)
        sum = saturating_add(
            sum, saturating_times(static_cast<std::int64_t>(p.classes[c].members.size()),
                                  square(least[c])));
    return sum;
}

std::int64_t least_sum_at(const numbering_problem& p, const std::vector<int>& least, int round)
{
    std::int64_t rise = -1;  // none yet
    for (std::size_t c = 0; c < p.classes.size(); ++c) {
        if (p.classes[c].members.empty())
            continue;
        const std::int64_t gap = least[c] >= round ? 0 : square(round) - square(least[c]);
        if (rise < 0 || gap < rise)
            rise = gap;
    }
    return saturating_add(least_sum(p, least), std::max<std::int64_t>(rise, 0));
}

// The bound of every class alone.
score class_bound(const numbering_problem& p, const std::vector<int>& least)
{
    return {least.empty() ? 0 : *std::max_element(least.begin(), least.end()), least_sum(p, least)};
}

// The bound at the start: every class alone, and the round that crowded numbers,
// which meet one another late and outnumber the countries that can hold them, force.
score start_bound(const numbering_problem& p, const std::vector<int>& least,
                  const std::vector<int>& rounds)
{
    score bound = class_bound(p, least);
    bound.round = std::max<std::int64_t>(bound.round, crowded_round(p, rounds));
    bound.sum = least_sum_at(p, least, static_cast<int>(bound.round));
    return bound;
}
