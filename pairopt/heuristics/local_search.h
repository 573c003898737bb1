// Improves a numbering: first by the walk against caps on the countries' rounds
// (conflict_walk.h), which lowers the round and then the sum, then by a descent
// that swaps the numbers of two pairs of one group, and deals two countries'
// numbers out anew between them, as long as that lowers the score (round first,
// then sum); after a gain of the descent the walk takes up the sum again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/clock.h"
#include "pairopt/core/problem.h"
#include "pairopt/heuristics/conflict_walk.h"

// Where the local search stands, so that a search cut short by the clock goes on
// from there on its next call, with the numbering it left.
struct local_walk {
    // The draws of the walk, set before the first call (a restart takes its own):
    // the same seed, the same numbering.
    std::uint64_t seed = 1;
    bool started = false;
    conflict_walk conflicts;
    score descent_from;                     // the score that the descent started from
    std::size_t next_swap = 0;              // the pair number less one to swap next
    std::size_t unswapped = 0;              // pairs in a row that no swap improved
    bool swapped = false;                   // the swaps are done, the deals are under way
    std::size_t next_pair = 0;              // the pair of countries to deal next
    std::size_t unimproved = 0;             // pairs of countries in a row that dealt no better
    bool dealt = false;                     // some deal lowered the score since the swaps
    std::vector<std::vector<int>> numbers;  // per country, in the order of the deals
    bool settled = false;  // the walk is done, and neither swaps nor deals lower the score
};

// Swaps, from where the walk stands, until no swap of two pairs of one group
// lowers the score, or time is up; returns the score reached.
score swap_pairs(const numbering_problem& p, owner_table& owner, local_walk& walk,
                 search_clock& clock);
// Takes two countries at a time, from where the walk stands, and deals their
// numbers out between them anew in the best way (each country keeping its count
// in every group), as long as that lowers the score; pairs of countries with too
// many ways to deal are left out. Returns the score reached.
score deal_pairs(const numbering_problem& p, owner_table& owner, local_walk& walk,
                 search_clock& clock);

// The walk against caps, then the swaps and deals, until none lowers the score.
score improve_numbering(const numbering_problem& p, owner_table& owner, search_clock& clock);
// The same, from where the walk stands, on the numbering that it left; the
// numbering it leaves is the best met. walk.settled once nothing lowers the score.
score improve_numbering(const numbering_problem& p, owner_table& owner, local_walk& walk,
                        search_clock& clock);
// The same for one slice: at most `seconds` more of the clock, whose limit stays.
score improve_for(const numbering_problem& p, owner_table& owner, local_walk& walk,
                  search_clock& clock, double seconds);

// The numbering after `strength` draws, from the seed, of two numbers of one
// group that trade owners (two of one owner change nothing): where a restart of
// the local search begins, near a numbering it settled on. Every country keeps
// its count in every group; the same seed gives the same numbering.
owner_table perturb_numbering(const numbering_problem& p, const owner_table& owner,
                              std::uint64_t seed, int strength);
