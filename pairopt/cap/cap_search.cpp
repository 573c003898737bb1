// The search under a cap: the walk from its root (cap_walk.h), over the held
// sets and then the held-back classes.
#include "pairopt/cap/cap_search.h"

#include "pairopt/cap/cap_walk.h"

cap_result search_cap(const cap_sets& sets, const cap_search_options& options, search_clock& clock)
{
    cap_walking::cap_walk w;
    cap_walking::start_cap_walk(w, sets, options, clock);
    cap_walking::visit_level(w, 0);
    w.result.nodes = w.nodes;
    w.result.forgot = w.memo.emptied > 0;
    return w.result;
}
