// The way back of the pass: per table, how each state kept there was reached,
// and from the final state the places of every country, read back into a
// numbering of the problem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pairopt/core/problem.h"
#include "pairopt/two_groups/pass_model.h"
#include "pairopt/two_groups/pass_moves.h"

// The way back from a state: the state before and how the two places were filled.
struct pass_trace {
    std::int32_t from = -1;
    std::uint32_t moving = by_nobody;
    std::uint32_t stationary = by_nobody;
};

// Per table, the way back of each state, in the order of its layer.
using pass_trail = std::vector<std::vector<pass_trace>>;

// The numbering that the way back from state `last` of the final table gives:
// the countries of every class in the order that they started, a ghost in the
// place that its difference asks for, then the countries of one group and the
// single pairs.
owner_table numbering_by_way_back(const numbering_problem& p, const pass_model& m,
                                  const pass_trail& trail, std::size_t last);

// Whether every country holds as many numbers of each group as it has pairs there.
bool holds_every_pair(const numbering_problem& p, const owner_table& owner);
