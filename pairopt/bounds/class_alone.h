// Whether a country of one make-up, with the field to itself, has a set of
// numbers under a round cap: numbers of the right count in every group, every
// two of which meet by the cap or never. The least cap that has one bounds every
// country of that make-up.
//
// The search takes one number and then works among the numbers that may join
// it: it takes them one at a time from the group with the fewest spare choices,
// and drops every number that could no longer find, among the numbers still
// open, enough compatriots' numbers of each group beside it. On a schedule whose
// rotation keeps every meeting, a set can be turned to hold the first number of
// a group, so that number alone starts the search.
#pragma once

#include <cstdint>
#include <vector>

#include "common/clock.h"
#include "pairopt/core/bits.h"
#include "pairopt/core/cap_graph.h"
#include "pairopt/core/problem.h"

// The numbers that may join one number of the set, renumbered from 0, and the
// search among them: one row of open numbers and of numbers wanted per group for
// every number taken.
struct near_numbers {
    int size = 0;
    std::size_t words = 0;
    std::size_t groups = 0;
    std::vector<int> number;         // the pair number of each
    std::vector<int> group;          // its group
    std::vector<bit_word> adjacent;  // per number, the numbers that may share a country with it
    std::vector<bit_word> members;   // per group, its numbers
    std::vector<bit_word> open;      // per depth, the numbers that may still join
    std::vector<int> wanted;         // per depth, per group, the numbers still to take
    std::vector<int> order;          // per depth, the numbers of its group to try in turn
    std::vector<int> taken;          // per depth, the number taken there
    std::vector<int> degree;         // per number, its open numbers beside it (scratch)
};

struct lone_search {
    // A step is one open number looked at; a search that takes more gives up (-1: no end).
    std::int64_t most_steps = -1;
    search_clock* clock = nullptr;  // read every few thousand steps; may be null
    std::int64_t steps = 0;
    bool gave_up = false;
    bool timed_out = false;
    std::vector<int> found;  // the set, ascending, when one was found
    near_numbers near;
    std::vector<bit_word> allowed;  // numbers not yet tried as the first of a set
};

// 1 when the class of pairs `need` (per group) has a set under the graph's cap,
// 0 when it has none, -1 when the steps or the time ran out first. `rotation`
// says that moving every number one place on within its group keeps every
// meeting (rotation_keeps_meetings).
int lone_set(lone_search& search, const numbering_problem& p, const cap_graph& graph,
             const std::vector<int>& need, bool rotation);
