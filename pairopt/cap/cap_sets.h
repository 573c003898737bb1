// The sets of numbers that each class of countries may hold under one round cap,
// made once for the cap and then only read: prepare_cap enumerates them, and
// price_cap orders them again by their cost less the prices of their numbers, for
// the search under the cap (cap_search.h).
//
// The sets of a class are enumerated in advance while they are few enough (cheapest
// first); a class with too many of them (a country that never meets itself, say)
// is held back, its sets walked among the free numbers as the search needs them.
#pragma once

#include <cstdint>
#include <vector>

#include "common/clock.h"
#include "pairopt/bounds/set_prices.h"
#include "pairopt/cap/set_walk.h"
#include "pairopt/core/bits.h"
#include "pairopt/core/fixed.h"
#include "pairopt/core/problem.h"
#include "pairopt/core/search_limits.h"

struct class_sets {
    bool lazy = false;               // too many to hold: walked when needed
    std::vector<bit_word> bits;      // one row per set
    std::vector<std::int64_t> cost;  // square of each set's latest round
    // Cost less the prices of its numbers, in units of 1/prices.scale; the sets
    // ascend by it.
    std::vector<std::int64_t> reduced;
    std::int64_t least_cost = 0;  // no set of the class costs less
    std::vector<int> moves;       // per set, while the moves are limited: the kept numbers it moves
    int least_moves = 0;          // no set of the class moves fewer
};

struct cap_sets {
    const numbering_problem* problem = nullptr;
    int cap = 0;
    cap_graph graph;
    std::size_t words = 0;         // of a row of numbers
    std::vector<class_sets> sets;  // per class
    number_prices prices;          // the order of the sets follows them
    fixed_rows fixed;              // every set held or walked honours its class's pins
    // Some class is walked only because the room for held sets ran out (not a
    // class of pairs kept apart, which is walked by design).
    bool held_back = false;
};

enum class cap_fit {
    fits,       // every class has sets enough under the cap
    empty,      // some class has none: no numbering has this round
    timed_out,  // the time ran out while the sets were made
};

// Builds the cap graph and the sets of every class under the cap. least_round
// holds, per class, a round below which the class has no set at all.
cap_fit prepare_cap(cap_sets& out, const numbering_problem& p, int cap,
                    const std::vector<int>& least_round, const search_limits& limits,
                    search_clock& clock);

// The sets again, priced for a stronger bound on the sum (when every class is
// held) and ordered by their reduced costs; upper is a sum that some numbering
// within the cap is known or guessed not to exceed. The search for prices stops
// at about `work` reads of set numbers. Prices that no others beat are kept as
// they are.
cap_sets price_cap(cap_sets sets, std::int64_t upper, std::size_t work, search_clock& clock);

// The lowest sum that any numbering within the cap can reach: every class at
// least its cheapest sets, or the priced bound when that is higher.
std::int64_t sum_bound(const cap_sets& sets);
