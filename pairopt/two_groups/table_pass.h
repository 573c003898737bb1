// A pass along the tables of a two-group movement (pairopt/core/movement.h).
// Under a round cap the meetings allowed are those of a run of neighbouring
// differences, so a country holds its moving numbers, and after them its
// stationary numbers, within a window of a few tables. One pass over the
// tables, keeping at each the countries still open there, the countries still
// to come and the places left for the countries that wrap round past the last
// table, decides the cap and finds its least sum.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "common/clock.h"
#include "pairopt/core/movement.h"
#include "pairopt/core/problem.h"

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
    std::atomic<bool>* short_of_threads = nullptr;  // set when some of the threads cannot start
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
