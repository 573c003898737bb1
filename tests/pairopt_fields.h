// Small fields for the tests of the exact numbering search: schedules of at most
// ten pairs with random countries, the best score of a problem by enumerating
// every numbering, and numberings made or checked without the search.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "pairopt/core/problem.h"
#include "pairopt/heuristics/local_search.h"
#include "tests/fields.h"

// True when the table gives every country exactly its pairs in every group and
// leaves each group's one-pair countries exactly the numbers they need.
inline bool valid_numbering(const numbering_problem& p, const owner_table& owner)
{
    if (owner.size() != static_cast<std::size_t>(p.npairs) + 1)
        return false;
    const std::size_t ngroups = p.groups.size();
    std::vector<std::vector<int>> held(p.countries.size(), std::vector<int>(ngroups, 0));
    std::vector<int> singles(ngroups, 0);
    for (int k = 1; k <= p.npairs; ++k) {
        const int c = owner[static_cast<std::size_t>(k)];
        const auto g = static_cast<std::size_t>(p.group_of[static_cast<std::size_t>(k)]);
        if (c == single_owner)
            ++singles[g];
        else if (c < 0 || c >= static_cast<int>(p.countries.size()))
            return false;
        else
            ++held[static_cast<std::size_t>(c)][g];
    }
    return held == p.countries && singles == p.singles;
}

// A numbering that simply fills every group in order: the countries first, then
// the one-pair countries. A starting point when nothing better is at hand.
inline owner_table fill_in_order(const numbering_problem& p)
{
    owner_table owner(at(p.npairs) + 1, single_owner);
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        int k = p.groups[g].first;
        for (std::size_t c = 0; c < p.countries.size(); ++c)
            for (int i = 0; i < p.countries[c][g]; ++i)
                owner[static_cast<std::size_t>(k++)] = static_cast<int>(c);
    }
    return owner;
}

// Every numbering, enumerated: in each group every arrangement of its countries'
// pairs (one-pair countries alike) on its numbers.
template <typename Visit>
void each_numbering(const numbering_problem& p, Visit visit)
{
    std::vector<std::vector<int>> labels(p.groups.size());
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        labels[g].assign(static_cast<std::size_t>(p.singles[g]), single_owner);
        for (std::size_t c = 0; c < p.countries.size(); ++c)
            labels[g].insert(labels[g].end(), static_cast<std::size_t>(p.countries[c][g]),
                             static_cast<int>(c));
        std::sort(labels[g].begin(), labels[g].end());
    }
    owner_table owner(static_cast<std::size_t>(p.npairs) + 1, single_owner);
    auto arrange = [&](auto& self, std::size_t g) -> void {
        if (g == p.groups.size()) {
            visit(static_cast<const owner_table&>(owner));
            return;
        }
        do {
            std::copy(labels[g].begin(), labels[g].end(), owner.begin() + p.groups[g].first);
            self(self, g + 1);
        } while (std::next_permutation(labels[g].begin(), labels[g].end()));
    };
    arrange(arrange, 0);
}

// The score of every numbering, by enumerating each.
template <typename Visit>
void score_every_numbering(const numbering_problem& p, Visit visit)
{
    each_numbering(p, [&](const owner_table& owner) { visit(numbering_score(p, owner)); });
}

// Per round given, the least sum of the numberings within it as a cap;
// most_sum_value where none is.
inline std::vector<std::int64_t> least_sums(const numbering_problem& p,
                                            const std::vector<int>& rounds)
{
    std::vector<std::int64_t> least(rounds.size(), most_sum_value);
    score_every_numbering(p, [&](score found) {
        for (std::size_t r = 0; r < rounds.size(); ++r)
            if (found.round <= rounds[r])
                least[r] = std::min(least[r], found.sum);
    });
    return least;
}

// The fields on which a walk cut short by the clock is held against one that is
// not: two groups of 10 on an even seed, a round robin of 20 on an odd one, six
// countries dealt from the seed. The schedule must outlive the problem.
inline numbering_problem cut_walk_field(unsigned seed, schedule& s)
{
    random_generator rng = seeded_generator(seed);
    const bool two = seed % 2 == 0;
    read_schedule_text(two ? two_group_text(10) : round_robin_text(20), s);
    const std::vector<int> groups = two ? std::vector<int>{10, 10} : std::vector<int>{20};
    return make_problem(s, random_countries(groups, {5, 4, 3, 3, 2, 2}, rng));
}

// Round robins whose program of dealing the numbers out as sets, under a cap,
// has a fractional optimum below the best sum, or a whole one equal to it; the
// optima were computed apart by another solver.
struct lp_optimum_case {
    int pairs;
    int cap;
    std::vector<std::vector<int>> countries;
    std::int64_t optimum;
};

inline const std::vector<lp_optimum_case>& lp_optimum_cases()
{
    static const std::vector<lp_optimum_case> cases = {
        {10, 5, {{3}, {3}, {3}}, 50},             // the best numbering: 59
        {12, 6, {{3}, {3}, {3}, {3}}, 95},        //
        {14, 9, {{4}, {4}, {4}, {1}, {1}}, 131},  // two one-pair countries
        {20, 13, {{5}, {5}, {5}, {5}}, 580},      // the best numbering: 580
    };
    return cases;
}

inline score best_by_enumeration(const numbering_problem& p)
{
    score best{1 << 30, 0};
    score_every_numbering(p, [&](score s) {
        if (score_beats(s, best))
            best = s;
    });
    return best;
}

struct small_field {
    std::string schedule_text;
    std::vector<int> groups;
};

// Schedules of at most ten pairs: round robins, two groups with a moving group,
// and meetings drawn at random over one to three groups.
inline small_field draw_field(random_generator& rng, int kind)
{
    switch (kind % 5) {
    case 0: {
        const int pairs = 4 + 2 * draw_below(rng, 4);
        return {round_robin_text(pairs), {pairs}};
    }
    case 1: {
        const int n = 4 + draw_below(rng, 2);
        return {two_group_text(n), {n, n}};
    }
    case 2: {
        std::vector<int> groups{3 + draw_below(rng, 3), 3 + draw_below(rng, 3)};
        return {random_schedule_text(groups, 6, 4, rng), groups};
    }
    case 3: {
        std::vector<int> groups{2 + draw_below(rng, 3), 3, 2};
        return {random_schedule_text(groups, 5, 5, rng), groups};
    }
    default: {
        std::vector<int> groups{6 + draw_below(rng, 5)};
        return {random_schedule_text(groups, 8, 3, rng), groups};
    }
    }
}

inline std::vector<int> draw_country_sizes(random_generator& rng, int npairs)
{
    std::vector<int> sizes;
    int left = npairs;
    while (left > 1) {
        const int size = 2 + draw_below(rng, 4);
        if (size > left || draw_below(rng, 5) == 0)
            break;
        sizes.push_back(size);
        left -= size;
    }
    // A few one-pair countries, and sometimes none left over at all.
    while (left > 0 && draw_below(rng, 2) == 0) {
        sizes.push_back(1);
        --left;
    }
    return sizes;
}

// The small field of a seed: its schedule, read into s, and its countries.
inline numbering_problem draw_problem(unsigned seed, schedule& s)
{
    random_generator rng = seeded_generator(seed);
    const small_field f = draw_field(rng, static_cast<int>(seed));
    read_schedule_text(f.schedule_text, s);
    return make_problem(s, random_countries(f.groups, draw_country_sizes(rng, s.npairs), rng));
}

inline numbering_problem problem_of(const schedule& s,
                                    const std::vector<std::vector<int>>& countries)
{
    return make_problem(s, countries);
}

// The swaps alone, or the deals alone, from a fresh walk: each part of the local
// search on its own.
inline score improve_by_swaps(const numbering_problem& p, owner_table& owner, search_clock& clock)
{
    local_walk walk;
    return swap_pairs(p, owner, walk, clock);
}

inline score improve_by_pairs(const numbering_problem& p, owner_table& owner, search_clock& clock)
{
    local_walk walk;
    return deal_pairs(p, owner, walk, clock);
}
