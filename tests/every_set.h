// Every set of numbers that a country of one make-up may hold under a round cap,
// by trying every choice of numbers: what the sets of a cap, their prices and the
// least rounds are checked against on small fields.
#pragma once

#include <algorithm>
#include <vector>

#include "pairopt/core/problem.h"

namespace every_set_detail {

inline void add_sets(const numbering_problem& p, const std::vector<int>& need, int cap,
                     std::size_t g, int from, std::vector<int>& chosen,
                     std::vector<std::vector<int>>& sets)
{
    if (g == p.groups.size()) {
        if (latest_round(*p.sched, chosen) <= cap)
            sets.push_back(chosen);
        return;
    }
    const auto taken = std::count_if(chosen.begin(), chosen.end(),
                                     [&](int x) { return at(p.group_of[at(x)]) == g; });
    if (taken == need[g]) {
        const int next = g + 1 < p.groups.size() ? p.groups[g + 1].first : 0;
        add_sets(p, need, cap, g + 1, next, chosen, sets);
        return;
    }
    for (int x = from; x <= p.groups[g].last; ++x) {
        chosen.push_back(x);
        add_sets(p, need, cap, g, x + 1, chosen, sets);
        chosen.pop_back();
    }
}

}  // namespace every_set_detail

// The sets of `need` pairs per group whose latest round is within the cap, each
// ascending, in the order of their numbers.
inline std::vector<std::vector<int>> every_set(const numbering_problem& p,
                                               const std::vector<int>& need, int cap)
{
    std::vector<std::vector<int>> sets;
    std::vector<int> chosen;
    every_set_detail::add_sets(p, need, cap, 0, p.groups.front().first, chosen, sets);
    return sets;
}
