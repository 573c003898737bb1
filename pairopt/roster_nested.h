// Between the levels' units and the search of a level nested in the first
// (pairopt/nested/): each unit's country in the first level's problem, the
// clubs of every country as parts, and the numbering found as a unit table.
#pragma once

#include <vector>

#include "pairopt/core/problem.h"
#include "pairopt/levelled/levelled_problem.h"
#include "pairopt/roster_levels.h"
#include "pairopt/roster_problem.h"

struct nested_units {
    // Per country of the first level's problem, per value of the second level of
    // two or more pairs within it: pairs per group, in part_order, and its unit.
    std::vector<std::vector<std::vector<int>>> parts;
    std::vector<std::vector<int>> part_unit;
    std::vector<int> owner_of_unit;  // per unit: its country, or single_owner
    // Per pair number, the unit that must hold it (a pin, or a number kept where
    // none may move), or no_pin; and its part within its country (country_parts).
    std::vector<int> unit_pin;
    std::vector<int> pinned_part;
};

// The parts of the second level within the countries of the first (rp, made
// for the first level's values, with the numbers kept), and the numbers pinned
// to them; false when some value of the second level of two or more pairs lies
// in more than one country, or in none, or when a limit of moves binds.
bool nest_units(const roster_levels& rl, const roster_problem& rp, nested_units& out);

// The units on the numbers of a numbering of the countries (owner) in which
// `part` gives each number its club's place within its country, or -1; a
// pinned number goes to its unit.
unit_table nested_table(const levelled_problem& p, const nested_units& nu, const owner_table& owner,
                        const std::vector<int>& part);
