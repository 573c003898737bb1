#include "compatriot_bound.h"

#include <algorithm>

namespace {

// Whether every pair of group g meets every other pair of group h.
bool group_meets(const numbering_problem& p, std::size_t g, std::size_t h)
{
    const group_range& a = p.groups[g];
    const group_range& b = p.groups[h];
    for (int x = a.first; x <= a.last; ++x)
        for (int y = b.first; y <= b.last; ++y)
            if (x != y && play_in_round(*p.sched, x, y) == 0)
                return false;
    return true;
}

// The most compatriots that some pair of the class must meet.
int most_met(const country_class& k, const std::vector<std::vector<bool>>& meets)
{
    int most = 0;
    for (std::size_t g = 0; g < k.need.size(); ++g) {
        if (k.need[g] == 0)
            continue;
        int met = 0;
        for (std::size_t h = 0; h < k.need.size(); ++h)
            if (meets[g][h])
                met += k.need[h] - (g == h ? 1 : 0);
        most = std::max(most, met);
    }
    return most;
}

}  // namespace

std::vector<std::vector<bool>> groups_that_meet(const numbering_problem& p)
{
    const std::size_t n = p.groups.size();
    std::vector<std::vector<bool>> meets(n, std::vector<bool>(n, false));
    for (std::size_t g = 0; g < n; ++g)
        for (std::size_t h = 0; h < n; ++h)
            meets[g][h] = group_meets(p, g, h);
    return meets;
}

std::vector<int> compatriot_rounds(const numbering_problem& p, const std::vector<int>& rounds)
{
    const std::vector<std::vector<bool>> meets = groups_that_meet(p);
    std::vector<int> least;
    least.reserve(p.classes.size());
    for (const country_class& k : p.classes) {
        // rounds[0] is 0, so rounds[m] is the m-th round of the table.
        const auto m = static_cast<std::size_t>(most_met(k, meets));
        least.push_back(rounds[std::min(m, rounds.size() - 1)]);
    }
    return least;
}
