// Two-group movements for the tests of the pass along the tables and the bound
// of the windows: fields of given or random countries, and the least sum within
// every cap by enumerating every numbering.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pairopt/core/movement.h"
#include "tests/pairopt_fields.h"

// Two groups of n in the countries given as stationary and moving pairs.
inline numbering_problem two_groups(int n, const std::vector<std::vector<int>>& countries,
                                    schedule& s)
{
    read_schedule_text(two_group_text(n), s);
    return make_problem(s, countries);
}

// Two groups of n in countries of 1 to `largest` pairs, dealt at random, with up
// to two numbers left to one-pair countries.
inline numbering_problem random_two_groups(int n, int largest, random_generator& rng, schedule& s)
{
    std::vector<int> sizes;
    for (int left = 2 * n - draw_below(rng, 3); left > 0;) {
        const int k = std::min(left, 1 + draw_below(rng, largest));
        sizes.push_back(k);
        left -= k;
    }
    return two_groups(n, random_countries({n, n}, sizes, rng), s);
}

// `trials` random two-group fields, the i-th of tables + i % spread tables in
// countries of up to `largest` pairs, each checked with its movement and name.
template <typename Check>
void each_random_movement(unsigned seed, int trials, int tables, int spread, int largest,
                          Check check)
{
    random_generator rng = seeded_generator(seed);
    for (int trial = 0; trial < trials; ++trial) {
        schedule s;
        const numbering_problem p = random_two_groups(tables + trial % spread, largest, rng, s);
        check(p, find_table_rotation(p), "field " + std::to_string(trial));
    }
}

// Per cap: the least sum of a numbering within it, by enumerating them all.
inline std::map<int, std::int64_t> least_sum_per_cap(const numbering_problem& p)
{
    const std::vector<int> rounds = meeting_rounds(p);
    const std::vector<std::int64_t> sums = least_sums(p, rounds);
    std::map<int, std::int64_t> least;
    for (std::size_t r = 0; r < rounds.size(); ++r)
        if (sums[r] != most_sum_value)
            least[rounds[r]] = sums[r];
    return least;
}
