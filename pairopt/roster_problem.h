// Between the roster of the numbering program and the exact search: the countries
// as pairs per group, and numberings both ways, from pairs on numbers to countries
// on numbers and back.
#pragma once

#include <vector>

#include "pairopt/core/problem.h"
#include "pairseat/roster.h"

struct roster_problem {
    numbering_problem problem;
    std::vector<const country*> countries;  // per country of the problem: the roster's country
};

// The problem of the schedule and the roster read after it.
void make_roster_problem(roster_problem& rp, const schedule& s, const roster& r);

// The countries that the roster's best numbering puts on every number.
owner_table owners_of_best(const roster_problem& rp, const roster& r);

// Puts the roster's pairs on the numbers of their countries in the table, as the
// best numbering: a country's pairs, and a group's one-pair countries, in the
// order in which they stand on the numbers of the roster's best numbering.
void save_owners(const roster_problem& rp, roster& r, const owner_table& owner);
