// Between the roster of the numbering program and the exact search: the countries
// as pairs per group, the numbers that the roster's tags fix, and numberings both
// ways, from pairs on numbers to countries on numbers and back.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "pairopt/core/problem.h"
#include "pairseat/levels.h"
#include "pairseat/roster.h"

// What the roster's tags fix: the pairs that sit out (bye=yes), nobody's
// compatriots whatever their country field, and the pairs pinned to a number
// (number=K).
struct roster_fixes {
    std::vector<const pair*> byes;
    std::vector<const pair*> pinned;    // per pair number 1..n, nullptr for none
    std::vector<std::string> warnings;  // one for each unknown key
};

// Reads and checks the tags of every pair. A tag that cannot be read, a number
// outside the pair's group or two pairs on one number stop with a message that
// names the line: "Pair <i> ...: <line>", i its place within its group. When
// at_fault is given, it holds the pair being read, its index in reading order,
// so that a caller that shows the roster can mark the line that stopped it.
// The keys of `level_keys` (level_tag_keys) are known keys, not warned of.
roster_fixes read_roster_fixes(const roster& r, std::size_t* at_fault = nullptr,
                               const std::vector<std::string>& level_keys = {});

// The warnings of the roster's tags for the levels kept apart: the unknown tags
// of `fixes` (read with level_tag_keys(levels)), then each level that no line
// carries, a key misspelt most likely, which would leave every pair alone there.
std::vector<std::string> tag_warnings_of(const roster& r, const roster_fixes& fixes,
                                         const std::vector<std::string>& levels);

struct roster_problem {
    numbering_problem problem;
    // Per pair, the country of the problem that it belongs to (by index), or
    // single_owner; the problem's countries are the roster's countries, or the
    // values of the one level that takes their part.
    std::unordered_map<const pair*, int> owner;
    std::vector<const pair*> byes;
    // Per pair number 1..n: the pair that wants the number (a pin, or else the
    // pair that held it in the numbering kept), or nullptr.
    std::vector<const pair*> wanted;
    // Per pair number, the owner that held it in the numbering kept, or no_pin;
    // empty when none is kept. The problem's own table is settled for the search.
    owner_table kept_owner;
};

// The numbers that today's pairs held in an earlier numbering kept.
struct kept_numbers {
    std::vector<int> number;  // per pair of the roster in reading order: 0 for a pair entered since
    int most_moves = 0;       // kept pairs that may change number
};

// Per pair number 1..n, the pair that keeps it from the numbering kept, or
// nullptr: a pin outranks a kept number, so a pinned pair (in `pinned`, per
// number) and a pinned number keep nothing.
std::vector<const pair*> kept_pairs(const roster& r, const std::vector<const pair*>& pinned,
                                    const kept_numbers& kept);

// The problem of the schedule and the roster read after it, with the numbers
// that its tags fix and those kept. A pin outranks a kept number: a pair pinned,
// or the number it is pinned to, is not kept. A kept number whose pair has
// withdrawn is free. With `level`, whose lines are the roster's pairs in reading
// order, the level's values of two or more pairs take the countries' part.
void make_roster_problem(roster_problem& rp, const schedule& s, const roster& r,
                         const kept_numbers& kept = {}, const level_values* level = nullptr);

// The roster's pairs as their levels see them, in reading order: country, tags
// and whether the pair sits out.
std::vector<level_line> roster_level_lines(const roster& r, const roster_fixes& fixes);

// The countries that the roster's best numbering puts on every number.
owner_table owners_of_best(const roster_problem& rp, const roster& r);

// Puts the roster's pairs on the numbers of their countries in the table, as the
// best numbering. A pair that wants a number gets it whenever the table gives
// the number to the pair's owner (its country, or the one-pair countries); the
// others fill the rest, a country's pairs, and a group's one-pair countries, in
// the order in which they stand on the numbers of the roster's best numbering.
void save_owners(const roster_problem& rp, roster& r, const owner_table& owner);
