// A pass along the tables, for a schedule of a stationary and a moving group in
// which the round of a meeting depends only on how many tables apart its two
// pairs started (the two-group movement, odd or even). Under a round cap the
// meetings allowed are then those of a run of neighbouring differences, so a
// country holds its moving numbers, and after them its stationary numbers,
// within a window of a few tables. One pass over the tables, keeping at each the
// countries still open there, the countries still to come and the places left
// for the countries that wrap round past the last table, decides the cap and
// finds its least sum.
#pragma once

#include <cstdint>
#include <vector>

#include "common/clock.h"
#include "pairopt/core/problem.h"

struct table_rotation {
    int tables = 0;  // pairs per group; 0 when the schedule is of another kind
    // Per difference d = (s - m) mod tables of the 0-based places of a stationary
    // pair s and a moving pair m: the round of their meeting, 0 when they never meet.
    std::vector<int> round_at;
};

table_rotation find_table_rotation(const numbering_problem& p);

// In such a movement no pair meets its own group, so the pairs of a country with
// pairs in one group only meet no compatriot, like those of one-pair countries:
// their count in each group.
struct free_pair_counts {
    int stationary = 0;
    int moving = 0;
};
free_pair_counts free_pairs_of(const numbering_problem& p);

// The meetings that a round cap allows in such a movement, as a run of
// differences: with the stationary places shifted by d0, a stationary and a
// moving pair may meet within the cap when their places differ by 0 .. span - 1.
struct meeting_run {
    int d0 = 0;
    int span = 0;
    int never = -1;                  // the shifted difference that never meets; -1 for none
    std::vector<std::int64_t> cost;  // per difference of the run: its round, squared
};

// The run of the cap; false when the cap allows no single run with rounds that
// never fall along it, or when more than one difference never meets.
bool find_meeting_run(const table_rotation& t, int cap, meeting_run& run);

enum class pass_verdict {
    unknown,  // not decided: the cap's shape is not one the pass covers, or it ran out of room
    none,     // no numbering within the cap has a sum below the one given
    found,    // `numbering` has the least sum within the cap
    bound,    // no numbering within the cap has a sum below `least_sum`, none found
};

struct pass_answer {
    pass_verdict verdict = pass_verdict::unknown;
    owner_table numbering;       // for found
    std::int64_t least_sum = 0;  // for found and bound
    bool narrowed = false;       // a beam left states out: the verdict holds for those it kept
};

enum class pass_shapes {
    any,     // every numbering within the cap
    blocks,  // those in which each country holds consecutive tables in each group,
             // but that a small one may start within another's moving tables
};

struct pass_limits {
    std::size_t most_states = 0;  // at one table
    int threads = 1;              // that share the work of every table
    pass_shapes shapes = pass_shapes::any;
    std::size_t beam = 0;  // the states kept at a table, those of least sum to come; 0 for all
};

// The numberings within the cap whose sum is below `below`. Of the countries that
// could pair two numbers at the difference at which pairs never meet, the pass
// takes one with a single pair in a group, and starts from it so that the number
// so paired lies ahead, in its exact place; with more, it leaves the cap unknown.
// A numbering is found only when it scores what the pass promised. At most
// `most_states` states at one table, and the time limit.
//
// In blocks, or with a beam, the pass is a search for a good numbering, not a
// proof: its verdicts hold only for the numberings it looked at. Blocks take
// every country that may pair numbers at the never-meeting difference, each so
// that the number so paired lies ahead; a country of one pair in each group may
// pair both.
pass_answer pass_cap(const numbering_problem& p, const table_rotation& t, int cap,
                     std::int64_t below, const pass_limits& limits, search_clock& clock);
