// The pass over one cap: its model, the layers table by table, and the way back
// from the final state of least sum to a numbering that must score it.
#include "pairopt/two_groups/table_pass.h"

#include <algorithm>
#include <utility>

#include "pairopt/core/fixed.h"
#include "pairopt/two_groups/pass_layers.h"
#include "pairopt/two_groups/pass_model.h"
#include "pairopt/two_groups/way_back.h"

namespace {

// The layers of every table in turn; false when the pass gave up or ran out of
// time. `layer` ends as the layer after the last table.
bool run_tables(pass_run& run, const pass_model& m, pass_layer& layer, search_clock& clock)
{
    pass_layer next;
    first_layer(m, layer);
    for (int at = 0; at < m.n + m.wrap && layer.keys.size() > 0; ++at) {
        next_layer(run, layer, at, next);
        std::swap(layer, next);
        if (run.gave_up || time_is_up(clock))
            return false;
    }
    return true;
}

}  // namespace

pass_answer pass_cap(const numbering_problem& p, const table_rotation& t, int cap,
                     std::int64_t below, const pass_limits& limits, search_clock& clock)
{
    pass_answer answer;
    pass_model m;
    if (!make_model(p, t, cap, limits.shapes == pass_shapes::blocks, m))
        return answer;
    if (std::find(m.least.begin(), m.least.end(), no_shape) != m.least.end()) {
        answer.verdict = pass_verdict::none;
        return answer;
    }
    pass_run run;
    run.model = &m;
    run.below = below;
    run.most_states = limits.most_states;
    run.beam = limits.beam;
    run.threads = limits.threads;
    run.short_of_threads = limits.short_of_threads;
    pass_layer layer;
    if (!run_tables(run, m, layer, clock))
        return answer;
    answer.narrowed = run.narrowed;
    const std::int64_t last = final_state(m, layer);
    if (last < 0) {
        answer.verdict = pass_verdict::none;
        return answer;
    }
    answer.least_sum = layer.sums[static_cast<std::size_t>(last)];
    answer.numbering = numbering_by_way_back(p, m, run.trail, static_cast<std::size_t>(last));
    const score got = numbering_score(p, answer.numbering);
    // The pass knows nothing of fixed numbers: its least sum bounds theirs, and its
    // numbering is found only when it honours them.
    const bool kept = holds_every_pair(p, answer.numbering) && got.round <= cap &&
                      got.sum == answer.least_sum && honours_fixed(p, answer.numbering);
    answer.verdict = kept ? pass_verdict::found : pass_verdict::bound;
    return answer;
}
