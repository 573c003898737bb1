// A bound on the sum under a round cap by Lagrangian relaxation: a price on every
// pair number lets the classes choose their sets independently, overlapping or
// leaving numbers out, and whatever prices are chosen, the cheapest such choice
// costs no more than the best numbering. Prices that make it dearest are sought
// by subgradient steps; they are whole numbers, so that every bound computed
// with them is exact.
#pragma once

#include <cstdint>
#include <vector>

#include "problem.h"
#include "search_clock.h"

struct priced_class {
    int count = 0;                   // countries of the class
    int size = 0;                    // numbers in each set
    std::vector<int> members;        // the numbers of every set, size per set
    std::vector<std::int64_t> cost;  // per set
};

struct relaxation {
    const numbering_problem* problem = nullptr;
    std::vector<priced_class> classes;
    std::int64_t upper = 0;  // a sum that some numbering reaches, or a guess above the best
};

struct prices {
    std::vector<std::int64_t> price;  // per pair number 1..n; entry 0 unused
    std::int64_t bound = 0;           // the relaxation's value at these prices
};

// The relaxation's value at the given prices.
std::int64_t relaxed_value(const relaxation& r, const std::vector<std::int64_t>& price);

// Prices found in at most `steps` subgradient steps (starting from all zero, whose
// value is the plain bound of each class's cheapest sets), or fewer when time is up.
prices find_prices(const relaxation& r, int steps, search_clock& clock);
