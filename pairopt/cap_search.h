// The exact search under one round cap: one set of numbers for every country,
// pairwise disjoint, every set within the cap, with the lowest sum of the squares
// of the sets' latest rounds. Numbers that no set takes go to the one-pair
// countries of their group.
//
// The sets of a class are enumerated in advance while they are few enough (cheapest
// first); a class with too many of them (a country that never meets itself, say)
// is placed last, its sets walked among the free numbers as they are needed.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "bits.h"
#include "problem.h"
#include "common/clock.h"
#include "search_report.h"
#include "search_limits.h"
#include "sets.h"
#include "state_memo.h"

struct class_sets {
    bool lazy = false;               // too many to hold: walked when needed
    std::vector<bit_word> bits;      // one row per set
    std::vector<std::int64_t> cost;  // square of each set's latest round
    // Cost less the prices of its numbers, in units of 1/price_scale; the sets
    // ascend by it.
    std::vector<std::int64_t> reduced;
    std::int64_t least_cost = 0;  // no set of the class costs less
};

constexpr std::int64_t no_sum = std::numeric_limits<std::int64_t>::max();

struct cap_search {
    const numbering_problem* problem = nullptr;
    search_clock* clock = nullptr;
    report_stream* report = nullptr;  // a line for every better numbering; may be null
    cap_graph graph;
    std::size_t words = 0;
    std::vector<class_sets> sets;  // per class

    // Symmetry: when not 0, the first set placed holds this number and belongs
    // to this class.
    int forced_number = 0;
    int forced_class = -1;

    // The state of the walk.
    std::vector<bit_word> used;
    std::vector<int> remaining;      // countries of each class still to place
    std::vector<int> singles_left;   // per group
    std::vector<int> pool;           // candidate lists of every open level
    std::vector<std::size_t> spans;  // begin and end in pool of each class's list, per level
    std::vector<int> block_class;    // the sets placed, in order
    std::vector<bit_word> block_bits;
    std::deque<set_walk> walks;       // one per level of the walk over held-back classes
    std::vector<std::int64_t> price;  // per pair number: its price in the bound (see lagrange.h)
    std::int64_t price_scale = 1;     // the prices and reduced costs are in units of 1/price_scale
    bool priced = false;              // some price is not 0
    bool prices_exact = false;        // no prices give a higher bound: they stay
    std::int64_t priced_bound = 0;    // the bound with these prices at the start
    std::vector<int> counts;          // candidate sets per number, per open level
    std::vector<int> floor;           // per class: its list holds no set below this index
    state_memo memo;
    std::vector<bit_word> key;  // scratch: the key of the state at hand
    std::int64_t cost = 0;
    std::int64_t nodes = 0;

    // The result.
    std::int64_t best_sum = no_sum;  // a numbering must have a lower sum
    bool found = false;
    owner_table best;
    bool timed_out = false;
    bool stop_at_first = false;  // end the search at the first numbering found
    bool stopped = false;        // it did, or found a numbering at the bound of the cap
};

// Builds the cap graph and the sets of every class under the cap. least_round
// holds, per class, a round below which the class has no set at all. False when
// some class has no set under the cap (or time ran out: see timed_out).
bool prepare_cap(cap_search& search, const numbering_problem& p, int cap,
                 const std::vector<int>& least_round, const search_limits& limits,
                 search_clock& clock);

// Prices the pair numbers for a stronger bound on the sum (when every class is
// held), and orders every class's sets by their cost less their prices. upper is
// a sum that some numbering within the cap is known or guessed not to exceed.
// The memo of explored states is emptied, since its keys name places in the lists.
// The search for prices stops at about `work` reads of set numbers. Prices that
// no others beat are kept as they are, and the memo with them.
void set_prices(cap_search& search, std::int64_t upper, std::size_t work);

// The lowest sum that any numbering within the cap can reach: every class at
// least its cheapest sets, or the priced bound when that is higher.
std::int64_t sum_bound(const cap_search& search);

// Searches for numberings within the cap whose sum is below search.best_sum;
// every one found becomes search.best and is reported.
void run_cap_search(cap_search& search);
