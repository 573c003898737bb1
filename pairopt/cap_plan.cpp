/*
 * Bounds the sum of the countries' squared latest rounds from above and below, fills in the
 * options of a search, and steps through a table of rounds. The lower bounds build on each other,
 * least_sum_at adding one rise to least_sum. The saturating arithmetic keeps large sums from
 * wrapping round to small ones.
 */
#include "cap_plan.h"

#include <algorithm>

#include "symmetry.h"

std::int64_t most_sum(const numbering_problem& p, int cap)
{
    const auto countries = static_cast<std::int64_t>(p.countries.size());
    // Stays below no_sum, which the search reads as having no best sum yet.
    return std::min(saturating_times(countries, square(cap)), no_sum - 1);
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
        // With least rounds 4 and 6 and round 7, the rises are 49 - 16 = 33 and 49 - 36 = 13, so
        // 13 is added. A class already at or past the round makes the rise 0.
        const std::int64_t gap = least[c] >= round ? 0 : square(round) - square(least[c]);
        if (rise < 0 || gap < rise)
            rise = gap;
    }
    return saturating_add(least_sum(p, least), std::max<std::int64_t>(rise, 0));
}

cap_search_options cap_options(const cap_sets& cs, std::int64_t best_sum, bool stop_at_first,
                               std::size_t memo_bytes, bool symmetric)
{
    cap_search_options options;
    options.best_sum = best_sum;
    options.stop_at_first = stop_at_first;
    options.memo_bytes = memo_bytes;
    if (symmetric) {
        const auto [c, g] = symmetry_breaker(*cs.problem, cs);
        // A negative class means no symmetry to use; forced_number then keeps its default.
        if (c >= 0) {
            options.forced_class = c;
            options.forced_number = cs.problem->groups[at(g)].first;
        }
    }
    return options;
}

int next_round(const std::vector<int>& rounds, int round)
{
    // The table must ascend. In 2, 5, 9 the round after 5 is 9, and 9 gives itself back, which
    // tells the caller that the table has ended.
    const auto after = std::upper_bound(rounds.begin(), rounds.end(), round);
    return after == rounds.end() ? round : *after;
}

int round_below(const std::vector<int>& rounds, int round)
{
    // Strictly below: in 2, 5, 9 both 5 and 4 give 2, while 2 gives -1.
    const auto at_or_after = std::lower_bound(rounds.begin(), rounds.end(), round);
    return at_or_after == rounds.begin() ? -1 : *(at_or_after - 1);
}
