// The expansion of one base round into a schedule of one group: in every round the
// pair numbers of the rotating group (1..A) stand one higher than in the round
// before, A followed by 1, and those of the fixed group keep their places.
#pragma once

#include <cstdint>
#include <vector>

#include "common/input.h"
#include "common/output.h"

// The header of a two-group schedule and its first round, as read. Only the number
// of groups and the pair numbers are tested; the counts stand as they were read.
struct base_round {
    int rounds = 0;          // R, the rounds to write
    int meetings = 0;        // T, tables per round
    int rotating = 0;        // A, the size of group 1
    int fixed = 0;           // B, the size of group 2
    std::vector<int> pairs;  // the 2T pair numbers (none when T <= 0), table by table
};

// The pair numbers A + B: computed wide, since two 32-bit sizes may add up beyond 32 bits.
inline std::int64_t total_pairs(const base_round& b)
{
    return static_cast<std::int64_t>(b.rotating) + b.fixed;
}

// Reads the header and the T meetings of the base round, and nothing after them.
// Stops with "read_number" or a range message; a base round that cannot be stored
// is refused before anything is written.
void read_base_round(input& in, base_round& b);

// Writes the header of one group of A + B pairs and the R rounds; every stored pair
// number is at least 1, as read_base_round leaves them.
void write_expansion(output& out, const base_round& b);
