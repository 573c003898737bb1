// The meeting schedule: which two pair numbers meet at each table of each round.
// read_schedule takes it from the input; afterwards the rest of the program learns
// the groups from sch_info and the meetings only through play_in_round.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/input.h"
#include "common/subr.h"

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

// The schedule as written, without the meeting table: the header, n, and every
// meeting as two pair numbers, round after round, table after table within a
// round. A program that prints the rounds needs the tables; the search does not.
struct schedule_meetings {
    sch_info info;
    int npairs = 0;
    std::vector<std::int32_t> numbers;  // meeting k at 2k and 2k + 1, k from 0
};

// Reads the header: rounds, tables per round, the groups and their sizes; returns
// n, the number of pairs.
int read_schedule_header(input& in, sch_info& info);

// Reads and checks the schedule as read_schedule_meetings does, but hands each
// meeting to meet(round, a, b) in input order instead of keeping it: one pass,
// with memory for neither the list of meetings nor the meeting table.
template <typename Meet>
schedule_meetings read_schedule_each(input& in, Meet meet)
{
    schedule_meetings m;
    m.npairs = read_schedule_header(in, m.info);
    for (int r = 1; m.info.meetings > 0 && r <= m.info.rounds; ++r) {
        for (int t = 0; t < m.info.meetings; ++t) {
            const int a = bound_check(read_number(in), "pair number in meeting data", 1, m.npairs);
            const int b = bound_check(read_number(in), "pair number in meeting data", 1, m.npairs);
            meet(r, a, b);
        }
        // Puts the input past the rest of the last round line, so that the roster
        // reading starts at its first line; between rounds it changes nothing.
        read_line(in);
    }
    // Skipping white space again changes nothing after a round, and puts the
    // input at the roster also when the rounds hold no meeting at all.
    read_line(in);
    return m;
}

// Reads and checks the schedule as read_schedule does, and leaves the input at the
// same place, but keeps the meetings in order instead of filling the table.
schedule_meetings read_schedule_meetings(input& in);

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
