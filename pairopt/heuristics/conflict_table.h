// The meetings of compatriots after each country's cap, kept up to date as pairs
// trade numbers: what the local search drives to none. A swap of two numbers is
// weighed from a few counts and made by one pass over the two numbers' rows of
// the meeting table, not by scoring the whole numbering again.
#pragma once

#include <cstdint>
#include <vector>

#include "pairopt/core/problem.h"

struct conflict_table {
    const numbering_problem* problem = nullptr;
    owner_table owner;                      // the numbering walked
    std::vector<int> cap;                   // per country: the latest round it may keep
    std::vector<std::vector<int>> numbers;  // per country: the numbers it holds
    // Per country and pair number: how many of the country's numbers (the number
    // itself aside) it meets after the country's cap. Country c's row starts at
    // c * (n + 1); a country holds far fewer than 2^15 pairs.
    std::vector<std::int16_t> meets;
    std::vector<std::int16_t> own;  // per number: its count in its country's row (0: single)
    std::vector<int> critical;      // numbers that meet a compatriot after their country's cap
    std::vector<int> place;         // per number: its entry in critical, or -1
    std::int64_t conflicts = 0;     // meetings of compatriots after their caps
};

// The table of a numbering under the caps given per country.
void build_conflicts(conflict_table& t, const numbering_problem& p, const owner_table& owner,
                     const std::vector<int>& cap);

// Counts every meeting again under new caps, the numbering kept.
void set_caps(conflict_table& t, const std::vector<int>& cap);

// Country c's cap alone set anew: one pass over the rows of its numbers.
void set_country_cap(conflict_table& t, int c, int cap);

// Number k's count in country c's row.
inline int meets_of(const conflict_table& t, int c, int k)
{
    return t.meets[at(c) * (at(t.problem->npairs) + 1) + at(k)];
}

// The change in conflicts if numbers a and b (of one group, of different owners,
// a's owner a country) trade owners; `round` is the round in which they meet.
inline int swap_change(const conflict_table& t, int a, int b, int round)
{
    const int ca = t.owner[at(a)], cb = t.owner[at(b)];
    int change = meets_of(t, ca, b) - meets_of(t, ca, a) - (round > t.cap[at(ca)] ? 1 : 0);
    if (cb != single_owner)
        change += meets_of(t, cb, a) - meets_of(t, cb, b) - (round > t.cap[at(cb)] ? 1 : 0);
    return change;
}

// Numbers a and b (of one group, of different owners) trade owners.
void trade_numbers(conflict_table& t, int a, int b);

// Per country, the latest round in which two of its numbers meet.
std::vector<int> latest_rounds(const conflict_table& t);
