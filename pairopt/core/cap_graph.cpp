// The cap graph, one row of joined numbers per pair number.
#include "pairopt/core/cap_graph.h"

#include "common/index.h"
#include "pairopt/core/fixed.h"

namespace {

// Two numbers pinned to different owners, or one pinned to a one-pair country,
// never share a country.
bool may_share(const numbering_problem& p, int a, int b)
{
    const int pa = pinned_owner(p, a), pb = pinned_owner(p, b);
    return pa != single_owner && pb != single_owner && (pa == no_pin || pb == no_pin || pa == pb);
}

}  // namespace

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
            if (b != a && play_in_round(*p.sched, a, b) <= cap && may_share(p, a, b))
                set_bit(row, b);
    }
}
