// The walk that lowers a numbering's round and then its sum by trading numbers
// within groups. It sets a cap on every country (below the round, or below one
// country's latest round) and trades numbers, worse trades too, until no
// compatriots meet after their caps: each such numbering beats the best so far.
// A trade just made is not undone for a while (the numbers stay put), so that the
// walk leaves the valleys that a plain descent stops in. Every choice comes from
// its own generator and counts, never from the clock, which only says where a
// walk stops; the next call goes on from there.
#pragma once

#include <cstdint>
#include <vector>

#include "common/clock.h"
#include "pairopt/core/problem.h"
#include "pairopt/heuristics/conflict_table.h"
#include "pairseat/random.h"

enum class walk_phase {
    round,  // every country capped below the best round
    sum,    // one country capped below its own latest round, the others at theirs
    done,   // no cap the walk tried could be met, nor any after a gain of the sum
};

struct conflict_walk {
    conflict_table table;  // the numbering walked, against the caps of the attempt
    owner_table best;
    score best_score;
    random_generator random;
    walk_phase phase = walk_phase::round;
    std::int64_t step = 0;
    std::vector<std::int64_t> frozen_until;  // per number: the step from which it may move again
    std::int64_t fewest = 0;                 // the fewest conflicts of the attempt so far
    std::int64_t since_fewest = 0;           // steps since then
    std::int64_t patience = 0;               // steps without fewer conflicts before an attempt ends
    int reach = 1;                           // round phase: how far below the best round the cap is
    // The sum phase: the country capped below its latest round, and per country
    // its latest round in the best numbering, how far below it its cap goes, and
    // whether it failed to go lower in this pass over the countries; whether the
    // pass gained anything.
    int lowered = -1;
    std::vector<int> latest;
    std::vector<int> reaches;
    std::vector<char> tried;
    bool gained = false;
    bool lowered_sum = false;  // some attempt at the sum was met since the round's last turn
    // Room for the weighing of a step: per owner, a count and a cap.
    std::vector<int> column, caps;
};

// A walk from the numbering given (complete and valid); the seed draws its choices.
void start_conflict_walk(conflict_walk& w, const numbering_problem& p, const owner_table& owner,
                         std::uint64_t seed);

// The sum phase again from a better numbering than the walk's best.
void restart_sum_walk(conflict_walk& w, const owner_table& owner);

// Walks on until the phase is done or the time is up; w.best is the best
// numbering met, w.best_score its score.
void walk_conflicts(conflict_walk& w, search_clock& clock);
