// Fixed numbers drawn for the tests and benchmarks of the search: pins taken from
// a numbering drawn at random, so that they can be met, an earlier numbering kept,
// and the best score under them by enumerating every numbering.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pairopt/core/fixed.h"
#include "pairopt/core/problem.h"
#include "tests/pairopt_fields.h"
#include "tests/random_draws.h"

// A numbering drawn at random: every group's owners shuffled.
inline owner_table random_numbering(const numbering_problem& p, random_generator& rng)
{
    owner_table owner = fill_in_order(p);
    for (const group_range& g : p.groups) {
        std::vector<int> slice(owner.begin() + g.first, owner.begin() + g.last + 1);
        shuffle_entries(slice, rng);
        std::copy(slice.begin(), slice.end(), owner.begin() + g.first);
    }
    return owner;
}

// `count` numbers drawn at random, each given the owner that `from` gives it; the
// rest no_pin.
inline std::vector<int> draw_pins(const numbering_problem& p, const owner_table& from, int count,
                                  random_generator& rng)
{
    std::vector<int> numbers;
    for (int k = 1; k <= p.npairs; ++k)
        numbers.push_back(k);
    shuffle_entries(numbers, rng);
    std::vector<int> pinned(at(p.npairs) + 1, no_pin);
    for (int i = 0; i < count && i < p.npairs; ++i)
        pinned[at(numbers[at(i)])] = from[at(numbers[at(i)])];
    return pinned;
}

// The same field with the numbers fixed. The schedule must outlive the problem.
inline numbering_problem with_fixed(const numbering_problem& p, const fixed_numbers& fixed)
{
    return make_problem(*p.sched, p.countries, fixed);
}

// The best score of the numberings that honour the fixed numbers, by enumerating
// every numbering.
inline score best_fixed_by_enumeration(const numbering_problem& p)
{
    score best{1 << 30, 0};
    each_numbering(p, [&](const owner_table& owner) {
        if (!honours_fixed(p, owner))
            return;
        const score s = numbering_score(p, owner);
        if (score_beats(s, best))
            best = s;
    });
    return best;
}

// Per cap: the least sum of a numbering within it that honours the fixed
// numbers, by enumerating them all; caps with none are left out.
inline std::map<int, std::int64_t> least_fixed_sum_per_cap(const numbering_problem& p)
{
    const std::vector<int> rounds = meeting_rounds(p);
    std::map<int, std::int64_t> least;
    each_numbering(p, [&](const owner_table& owner) {
        if (!honours_fixed(p, owner))
            return;
        const score s = numbering_score(p, owner);
        for (int r : rounds)
            if (s.round <= r && (!least.count(r) || s.sum < least[r]))
                least[r] = s.sum;
    });
    return least;
}
