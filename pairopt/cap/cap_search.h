// The exact search under one round cap: one set of numbers for every country,
// pairwise disjoint, every set within the cap, with the lowest sum of the squares
// of the sets' latest rounds. Numbers that no set takes go to the one-pair
// countries of their group.
//
// The search takes the prepared sets of the cap (cap_sets.h), only reading them,
// and the options of one search (the incumbent's sum among them), and returns what
// it found; its walk state is its own, so that several searches can share the sets.
// How a cap is decided, with its prices and the hunt before this search, is
// decide_cap.h's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/clock.h"
#include "pairopt/cap/cap_sets.h"
#include "pairopt/core/problem.h"
#include "pairopt/incumbent/incumbent.h"

struct cap_search_options {
    std::int64_t best_sum = most_sum_value;  // a numbering must have a lower sum
    bool stop_at_first = false;              // end the search at the first numbering found
    // Symmetry: when not 0, the first set placed holds this number and belongs
    // to this class.
    int forced_number = 0;
    int forced_class = -1;
    std::size_t memo_bytes = std::size_t{128} << 20;  // states explored, remembered
    // When set, every numbering found is posted there as it is found, and the best
    // sum at the cap found by other threads prunes the search from the next clock
    // check on.
    incumbent* shared = nullptr;
};

struct cap_result {
    bool found = false;
    owner_table best;                        // the last numbering found, the best
    std::int64_t best_sum = most_sum_value;  // its sum, or the options' when none was found
    bool timed_out = false;
    bool stopped = false;    // at the first numbering, or at one that reaches the bound
    std::int64_t nodes = 0;  // sets and one-pair countries placed, for a measure of the work
    bool forgot = false;     // the memo filled its room and forgot the states it held
};

// Searches for numberings within the cap whose sum is below options.best_sum;
// the last one found, the best, is returned.
cap_result search_cap(const cap_sets& sets, const cap_search_options& options, search_clock& clock);
