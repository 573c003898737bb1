// A lower bound of the sum within a round cap, for the two-group movement
// (pairopt/core/movement.h), where the pass along the tables does not decide the
// cap. Under the cap a country holds its numbers within a window of tables, its
// moving numbers first and its stationary ones after them, with at most a pair
// at the difference that never meets outside it. The windows of all countries
// share the tables, one moving and one stationary number at each. The bound
// relaxes that sharing to counts: up to every table, the numbers that a country
// holds there lie between the least and the most that its window allows, and
// all countries' together are as many as the places. A multiplier per table and
// group prices the counts (a Lagrangian relaxation), so that each country picks
// its window alone, and the multipliers are stepped towards the best bound that
// they give. Any multipliers give a true bound; the steps only make it better.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "common/clock.h"
#include "pairopt/core/movement.h"
#include "pairopt/core/problem.h"

struct window_limits {
    int steps = 1000;  // of the multipliers
    // The windows' counts are kept for every table, two bytes per table, group
    // and bound: a cap that would take more is left alone.
    std::size_t most_bytes = std::size_t{256} << 20;
    int threads = 1;
    std::atomic<bool>* short_of_threads = nullptr;  // set when some of the threads cannot start
};

constexpr std::int64_t no_window_bound = -1;

// At least the least sum of a numbering within the cap: most_sum_value when no
// country has a window within it, no_window_bound when the bound does not cover
// the cap. `target` is a sum that a numbering within the cap reaches, or more
// (the best known), towards which the multipliers are stepped. On the time
// limit the bound stands as far as it got.
std::int64_t window_bound(const numbering_problem& p, const table_rotation& t, int cap,
                          std::int64_t target, const window_limits& limits, search_clock& clock);
