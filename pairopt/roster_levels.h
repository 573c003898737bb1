// Between the roster and the levels' own search: the units of the roster's
// pairs (pairopt/levelled/levelled_problem.h), the numbers that tags pin and a
// numbering kept, and numberings both ways, from pairs on numbers to units on
// numbers and back.
#pragma once

#include <unordered_map>
#include <vector>

#include "pairopt/levelled/levelled_problem.h"
#include "pairopt/roster_problem.h"
#include "pairseat/levels.h"
#include "pairseat/roster.h"

struct roster_levels {
    levelled_problem problem;
    std::unordered_map<const pair*, int> unit;  // per pair, its unit
    std::vector<const pair*> wanted;  // per pair number: the pair pinned to it or kept on it
};

// The units of the roster's pairs at the levels, whose lines are the pairs in
// reading order, with the pins of the tags and the numbers kept: a pin outranks
// a kept number, and a kept number whose pair has withdrawn is free.
void make_roster_levels(roster_levels& rl, const schedule& s, const roster& r,
                        const std::vector<level_values>& levels, const kept_numbers& kept);

// The units that the roster's best numbering puts on every number.
unit_table units_of_best(const roster_levels& rl, const roster& r);

// Puts the pairs on the numbers of their units in the table, as the best
// numbering: a pair that wants a number gets it when the table gives it to the
// pair's unit; the others fill the rest in the order in which they stand on the
// numbers of the roster's best numbering.
void save_units(const roster_levels& rl, roster& r, const unit_table& units);
