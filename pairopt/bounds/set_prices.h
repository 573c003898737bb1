// A bound on the sum under a round cap by Lagrangian relaxation: a price on every
// pair number lets the classes choose their sets independently, overlapping or
// leaving numbers out, and whatever prices are chosen, the cheapest such choice
// costs no more than the best numbering. The dearest such bound is the optimum of
// the linear program of dealing the numbers out as sets, and the prices that
// reach it are that program's duals on the numbers: they are found by column
// generation (cover_lp.h), the program holding only the sets that the prices of
// the moment call for. The prices are kept as whole multiples of 1/scale, so
// every bound computed with them is exact.
#pragma once

#include <cstdint>
#include <vector>

#include "common/clock.h"
#include "pairopt/core/problem.h"

#include "pairopt/core/bits.h"

struct priced_class {
    int count = 0;                   // countries of the class
    int size = 0;                    // numbers in each set
    std::vector<int> members;        // the numbers of every set, size per set
    std::vector<std::int64_t> cost;  // per set
};

// The sets of every class under a cap, as the prices see them.
struct set_relaxation {
    const numbering_problem* problem = nullptr;
    std::vector<priced_class> classes;
    std::int64_t upper = 0;  // a sum that some numbering reaches, or a guess above the best
};

// The prices of the pair numbers, and the bound on the sum that they prove. The
// sets of a cap are ordered by them for its search (pairopt/cap/cap_sets.h).
struct number_prices {
    std::int64_t scale = 1;           // the prices are in units of 1/scale
    std::vector<std::int64_t> price;  // per pair number 1..n; entry 0 unused
    std::int64_t value = 0;           // the relaxation's value at these prices, in those units
    std::int64_t bound = 0;           // the least whole sum not below the value
    bool exact = false;               // the program's optimum: no prices give more
    bool priced = false;              // some price is not 0
};

// The program's duals as prices, or the best prices met on the way when about
// `work` reads of set numbers (or the time) run out first. All-zero prices, whose
// value is the plain bound of each class's cheapest sets, when nothing beats them.
// The search stops early once the bound exceeds r.upper.
number_prices find_prices(const set_relaxation& r, std::size_t work, search_clock& clock);

// A set's reduced cost: its cost, in units of 1/scale, less `dual` and the prices
// of its numbers. Whole prices give it exactly; real ones (scale 1) serve the
// search of the program's duals.
template <typename Value>
Value reduced_cost(const priced_class& k, std::size_t set, const std::vector<Value>& price,
                   Value scale, Value dual = 0)
{
    Value rc = static_cast<Value>(k.cost[set]) * scale - dual;
    const int* m = k.members.data() + set * static_cast<std::size_t>(k.size);
    for (int i = 0; i < k.size; ++i)
        rc -= price[static_cast<std::size_t>(m[i])];
    return rc;
}

// What the numbers not in `used` add to the bound at the prices: their prices,
// less the dearest of each group, as many as singles_left[g] (the one-pair
// countries still to place there, who take them at no cost). `scratch` is reused.
std::int64_t free_number_prices(const numbering_problem& p, const std::vector<std::int64_t>& price,
                                const bit_word* used, const int* singles_left,
                                std::vector<std::int64_t>& scratch);
