// The numbering problem as the exact search sees it: pair numbers 1..n split into
// groups of consecutive numbers, and the countries of two or more pairs, each as
// the count of its pairs in every group. Compatriots are interchangeable, so a
// numbering is the set of numbers that each such country holds; the pairs of
// one-pair countries take whatever numbers are left in their groups.
#pragma once

#include <cstdint>
#include <vector>

#include "common/index.h"
#include "common/score.h"
#include "pairseat/schedule.h"

struct group_range {
    int first = 1;  // lowest pair number of the group
    int last = 0;   // highest; last < first for an empty group
};

// Countries of the same make-up (the same count in every group) are
// interchangeable as a whole, so the search places them as one class.
struct country_class {
    std::vector<int> need;     // pairs per group
    int size = 0;              // pairs in all groups
    std::vector<int> members;  // the countries of this make-up, by index
};

// Numbers that the director fixes. Each table is indexed by pair number 1..n
// (entry 0 unused) and names an owner as owner_table does (a country's index
// among the problem's countries, or single_owner), or no_pin; an empty table
// fixes nothing.
constexpr int no_pin = -2;
struct fixed_numbers {
    std::vector<int> pinned;  // the owner that must hold the number
    std::vector<int> kept;    // the owner that held it in an earlier numbering kept
    int most_moves = 0;       // numbers of `kept` that may go to another owner
};

// A level nested in the countries, searched with them as one (parts.h): each
// country's parts (its clubs, say), of two or more pairs each, as pairs per
// group; the country's other pairs are alone there. A set's cost is then its
// country's cost times `weight`, plus the least sum of its parts' costs with no
// part's latest round beyond `cap`; a set that cannot be parted so is refused.
// Empty when no level is nested.
// A pinned number's part: its index among its country's parts, or alone_part
// for a pair of the country alone there.
constexpr int alone_part = -1;
struct country_parts {
    std::vector<std::vector<std::vector<int>>> of_country;
    int cap = 0;
    std::int64_t weight = 1;
    // Per pair number 1..n, the part that must hold it, alone_part, or no_pin;
    // empty when no number is pinned to a part.
    std::vector<int> pinned_part;
};

struct numbering_problem {
    const schedule* sched = nullptr;
    int npairs = 0;
    std::vector<group_range> groups;
    std::vector<int> group_of;                // per pair number 1..n; entry 0 unused
    std::vector<std::vector<int>> countries;  // per country of two or more pairs: pairs per group
    std::vector<int> singles;                 // per group: pairs of one-pair countries
    std::vector<country_class> classes;
    fixed_numbers fixed;
    country_parts parts;
};

// The problem of a schedule and its countries, given as pairs per group (in group
// order). Countries of a single pair fill left-over numbers; a roster that asks a
// group for more pairs than it has numbers is refused.
numbering_problem make_problem(const schedule& s,
                               const std::vector<std::vector<int>>& country_pairs,
                               const fixed_numbers& fixed = {});

// Groups the countries into classes (largest first), countries with a fixed
// number each in a class alone; make_problem calls it, and again whoever gives
// the countries parts.
void make_classes(numbering_problem& p);

// A numbering: for every pair number 1..n the country that holds it, or
// single_owner for a pair of a one-pair country. Entry 0 is unused.
constexpr int single_owner = -1;
using owner_table = std::vector<int>;

// Per country of the problem, the pair numbers that it holds, ascending.
std::vector<std::vector<int>> numbers_per_country(const numbering_problem& p,
                                                  const owner_table& owner);

// The latest round in which two of the given pair numbers meet; 0 if none do.
int latest_round(const schedule& s, const std::vector<int>& numbers);

// The score of a complete numbering, from the meeting table.
score numbering_score(const numbering_problem& p, const owner_table& owner);

// Every round that a country can have as its latest: 0 and every round of the table,
// ascending.
std::vector<int> meeting_rounds(const numbering_problem& p);

// The round of the table after `round`, or round itself when none comes after it.
int next_round(const std::vector<int>& rounds, int round);
// The round of the table before `round`, or -1 when none comes before it.
int round_below(const std::vector<int>& rounds, int round);

// The highest sum of a numbering within the cap: every country at the cap.
std::int64_t most_sum(const numbering_problem& p, int cap);
