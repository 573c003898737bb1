// The sets of pair numbers that one country may hold under a round cap: numbers
// of the right count in every group, no two of which meet after the cap round.
// They are the cliques of the cap graph, walked in ascending order of their
// numbers by an explicit stack, so that a caller can take them one at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "common/clock.h"
#include "pairopt/core/bits.h"
#include "pairopt/core/cap_graph.h"
#include "pairopt/core/problem.h"

struct set_walk {
    const numbering_problem* problem = nullptr;
    const cap_graph* graph = nullptr;
    search_clock* clock = nullptr;  // read every few thousand steps; may be null
    bool timed_out = false;
    std::int64_t steps = 0;
    std::int64_t most_steps = -1;  // a walk that takes more steps gives up; -1 for no end
    bool gave_up = false;
    int size = 0;
    int fixed = 0;                 // leading levels given by the caller
    int level = 0;                 // -1 once the walk is over
    std::vector<int> level_group;  // group of every level: the sets are ascending
    std::vector<int> later_need;   // numbers still wanted in the group after each level
    std::vector<int> wanted;       // per level, per group: the numbers it and the later levels take
    std::vector<bit_word> candidates;  // one row per level
    std::vector<int> chosen;           // the numbers of the set, ascending
    std::vector<int> rounds;           // latest round of the numbers chosen up to each level
};

// Starts a walk over the sets with the given pairs per group, taken among the
// numbers of allowed. With a first number (not 0), every set walked holds it as
// its lowest number; it must belong to the group of the set's lowest level.
void start_walk(set_walk& walk, const numbering_problem& p, const cap_graph& graph,
                const std::vector<int>& need, const bit_word* allowed, int first,
                search_clock* clock);

// Moves to the next set; false when there is none (or time is up). The set is
// then walk.chosen, with latest round walk.rounds.back().
bool next_set(set_walk& walk);
