/*
 * Chooses the class and number that the search may fix, and passes them on with the caller's
 * limits as search options.
 */
#include "pairopt/cap/symmetry.h"

#include "common/index.h"

std::pair<int, int> symmetry_breaker(const numbering_problem& p, const cap_sets& cs)
{
    for (std::size_t c = 0; c < p.classes.size(); ++c) {
        if (cs.sets[c].lazy)
            continue;
        // A group of a single number is passed over, since it leaves nothing to move between; the
        // lowest class that fits wins, then its lowest group.
        for (std::size_t g = 0; g < p.groups.size(); ++g)
            if (p.classes[c].need[g] > 0 && p.groups[g].last > p.groups[g].first)
                return {static_cast<int>(c), static_cast<int>(g)};
    }
    return {-1, -1};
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
        // With no such class, the forced fields keep their defaults.
        if (c >= 0) {
            options.forced_class = c;
            options.forced_number = cs.problem->groups[at(g)].first;
        }
    }
    return options;
}
