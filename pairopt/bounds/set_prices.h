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
    std::int64_t scale = 1;           // the prices are in units of 1/scale
    std::vector<std::int64_t> price;  // per pair number 1..n; entry 0 unused
    std::int64_t value = 0;           // the relaxation's value at these prices, in those units
    std::int64_t bound = 0;           // the least whole sum not below the value
    bool exact = false;               // the program's optimum: no prices give more
};

// The program's duals as prices, or the best prices met on the way when about
// `work` reads of set numbers (or the time) run out first. All-zero prices, whose
// value is the plain bound of each class's cheapest sets, when nothing beats them.
// The search stops early once the bound exceeds r.upper.
prices find_prices(const relaxation& r, std::size_t work, search_clock& clock);
