// The cap graph, one row of joined numbers per pair number.
#include "pairopt/core/cap_graph.h"

#include "common/index.h"

void build_cap_graph(cap_graph& graph, const numbering_problem& p, int cap)
{
    const int n = p.npairs;
    graph.cap = cap;
    graph.words = words_for(n);
    graph.adjacent.assign(graph.words * (at(n) + 1), 0);
    graph.all.assign(graph.words, 0);
    for (int a = 1; a <= n; ++a) {
        set_bit(graph.all.data(), a);
        bit_word* row = graph.adjacent.data() + at(a) * graph.words;
        for (int b = 1; b <= n; ++b)
            if (b != a && play_in_round(*p.sched, a, b) <= cap)
                set_bit(row, b);
    }
}
