// The numbering problem with separation levels as the levels' own search sees
// it. Pairs that hold the same value at every level (alone counting as a value
// of its own) are interchangeable: they form a unit, and a numbering gives every
// pair number a unit. A level's cost is additive over its values, each value
// costing the square of the latest round in which two of its numbers meet, and
// the score is one score per level, compared level after level.
#pragma once

#include <cstdint>
#include <vector>

#include "pairopt/core/problem.h"
#include "pairseat/levels.h"
#include "pairseat/schedule.h"

struct pair_unit {
    std::vector<int> value;  // per level: the value, or alone_at_level
    std::vector<int> need;   // pairs per group
};

struct levelled_problem {
    const schedule* sched = nullptr;
    int npairs = 0;
    int ngroups = 0;
    std::vector<int> group_of;  // per pair number 1..n; entry 0 unused
    std::vector<pair_unit> units;
    std::vector<int> nvalues;  // per level
    // Per level and value, a round below which its latest round cannot fall,
    // from the value alone (0 where nothing is known).
    std::vector<std::vector<std::int64_t>> least;
    // Per pair number, the unit that must hold it, or no_pin.
    std::vector<int> pinned;
    // Per pair number, the unit that held it in a numbering kept, or no_pin; and
    // how many of those numbers may go to another unit (moved_numbers, fixed.h).
    // Empty when nothing is kept.
    std::vector<int> kept;
    int most_moves = 0;
};

// Per pair number 1..n, the unit that holds it, or no_unit; entry 0 unused.
constexpr int no_unit = -1;
using unit_table = std::vector<int>;

// The units of the lines' values (levels[l].of_line[i] for line i), the lines
// being pairs whose groups start at first_of_line[i]; each line's unit goes to
// `unit_of_line`, the units in the order of the first line of each.
levelled_problem make_levelled_problem(const schedule& s, const std::vector<level_values>& levels,
                                       const std::vector<int>& first_of_line,
                                       std::vector<int>& unit_of_line);

// The score of a complete unit table, one score per level.
level_scores unit_scores(const levelled_problem& p, const unit_table& units);

// Swaps within groups that put every pinned number on its unit, then kept
// numbers on theirs while the moves pass the limit: a numbering made for the
// first level's values alone, which its units may break, made into one that
// honours both.
void repair_units(const levelled_problem& p, unit_table& units);
