// The meeting schedule: which two pair numbers meet at each table of each round.
// read_schedule takes it from the input; afterwards the rest of the program learns
// the groups from sch_info and the meetings only through play_in_round.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "input.h"

// The schedule header as read: nothing in it is range-checked but the group sizes.
struct sch_info {
    int rounds = 0;
    int meetings = 0;  // tables per round
    int ngroups = 0;
    std::vector<int> groupsize;  // in group order; empty when ngroups <= 0
};

struct free_deleter {
    void operator()(void* p) const { std::free(p); }
};

// Rounds up to this fit a narrow cell, with room above them for a search's mark.
constexpr int narrow_rounds = 32766;

struct schedule {
    sch_info info;
    int npairs = 0;  // n, the sum of the group sizes: pair numbers run 1..n
    // The meeting table, n rows of n cells: cell (a, b) at (a-1)*n + (b-1) holds the
    // last round in which pair numbers a and b meet, 0 when they never meet. The
    // cells are 16 bits wide when every round number fits, which halves the memory
    // and the cache lines that the search reads, and 32 bits wide otherwise: one of
    // the two tables exists when n > 0.
    std::unique_ptr<std::int16_t[], free_deleter> narrow_meet;
    std::unique_ptr<std::int32_t[], free_deleter> wide_meet;
};

// Reads the header and every round, and leaves the input at the first byte of the
// first roster line that is not white space. Malformed input stops with
// "read_number" or a range message; negative group sizes, sizes that add up beyond
// the signed 32-bit range and a meeting table that cannot be had are refused too.
void read_schedule(input& in, schedule& s);

inline std::size_t cell_index(const schedule& s, int a, int b)
{
    return static_cast<std::size_t>(a - 1) * static_cast<std::size_t>(s.npairs) +
           static_cast<std::size_t>(b - 1);
}

// The round in which pair numbers a and b (each 1..n) meet; 0 for never.
inline int play_in_round(const schedule& s, int a, int b)
{
    return s.narrow_meet ? s.narrow_meet[cell_index(s, a, b)] : s.wide_meet[cell_index(s, a, b)];
}
