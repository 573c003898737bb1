// Restarts of the local search beside the exact search: the best numbering
// shaken by a few random swaps within groups (one of them moving a pair of the
// country that meets latest), then improved by swaps and deals until they settle.
// A restart cut short by the clock goes on at the next call; the seed fixes the
// shakes, so the same input and the same slices give the same numberings.
#pragma once

#include <cstdint>

#include "local_search.h"
#include "pairseat/random.h"
#include "problem.h"

struct restart_state {
    random_generator random;
    owner_table current;  // the numbering under local search, empty between restarts
    local_walk walk;
};

restart_state start_restarts(std::uint64_t seed);

// Restarts from best until one beats it or the clock's limit comes; true, with
// best replaced, when one did.
bool restart_slice(restart_state& rs, const numbering_problem& p, owner_table& best,
                   search_clock& clock);
