// A numbering of units under way, number by number, with what each level's
// values hold: their numbers and their latest rounds so far, kept as numbers
// are placed and taken back, so that a step costs the compatriots it meets
// rather than a scoring of the whole field.
#pragma once

#include <cstdint>
#include <vector>

#include "pairopt/levelled/levelled_problem.h"

struct level_state {
    const levelled_problem* problem = nullptr;
    unit_table units;                                 // no_unit for a number not placed
    std::vector<std::vector<std::vector<int>>> held;  // per level and value: its numbers
    std::vector<std::vector<std::int64_t>> latest;    // per level and value
    std::vector<std::vector<int>> left;               // per unit: pairs per group not placed
    int moves = 0;                                    // kept numbers given to another unit
    // Per level: the sum of the squares of the values' latest rounds, and how
    // many values have each latest round, whose highest is the level's round.
    std::vector<std::int64_t> sums;
    std::vector<std::vector<int>> at_round;
    std::vector<std::int64_t> top;  // per level: the highest round that a value has
};

// Nothing placed yet.
level_state empty_state(const levelled_problem& p);
// Every number placed as the table says.
level_state full_state(const levelled_problem& p, const unit_table& units);

// Gives number k to unit u, keeping in `before` (one entry per level) what
// take_back needs: the latest round that the unit's value had before.
void place(level_state& st, int k, int u, std::int64_t* before);
void take_back(level_state& st, int k, const std::int64_t* before);

// Swaps the units of numbers a and b, both placed, the latest rounds of the
// values they leave worked out again.
void swap_numbers(level_state& st, int a, int b);

// The score of what is placed, one score per level.
level_scores state_scores(const level_state& st);
// Whether what is placed beats `other` level after level, as state_scores(st)
// would, without making the list.
bool state_beats(const level_state& st, const level_scores& other);
