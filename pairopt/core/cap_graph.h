// The cap graph: which pair numbers may share a country under a round cap. The
// numbers of a country within the cap are a clique of it.
#pragma once

#include <cstddef>
#include <vector>

#include "pairopt/core/bits.h"
#include "pairopt/core/problem.h"

// Which pair numbers may share a country under the round cap: two numbers are
// joined when they meet in no round after the cap (never meeting included).
struct cap_graph {
    int cap = 0;
    std::size_t words = 0;
    std::vector<bit_word> adjacent;  // one row per pair number 0..n; row 0 unused
    std::vector<bit_word> all;       // every pair number 1..n
};

void build_cap_graph(cap_graph& graph, const numbering_problem& p, int cap);

inline const bit_word* neighbours(const cap_graph& graph, int k)
{
    return graph.adjacent.data() + static_cast<std::size_t>(k) * graph.words;
}
