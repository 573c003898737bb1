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
    // Per pair number, the owner that held it in the numbering kept, or no_pin;
    // empty when none is kept. The problem's own table is settled for the search.
    owner_table kept_owner;
};

// The numbers that today's pairs held in an earlier numbering kept.
struct kept_numbers {
    std::vector<int> number;  // per pair of the roster in reading order: 0 for a pair entered since
    int most_moves = 0;       // kept pairs that may change number
};

// The problem of the schedule and the roster read after it; with numbers kept,
// the owner of every kept number (a number whose pair has withdrawn is free).
void make_roster_problem(roster_problem& rp, const schedule& s, const roster& r,
                         const kept_numbers& kept = {});

// The countries that the roster's best numbering puts on every number.
owner_table owners_of_best(const roster_problem& rp, const roster& r);

// Puts the roster's pairs on the numbers of their countries in the table, as the
// best numbering: a country's pairs, and a group's one-pair countries, in the
// order in which they stand on the numbers of the roster's best numbering.
void save_owners(const roster_problem& rp, roster& r, const owner_table& owner);
