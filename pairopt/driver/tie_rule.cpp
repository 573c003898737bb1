#include "pairopt/driver/tie_rule.h"

#include "pairopt/bounds/compatriot_bound.h"
#include "pairopt/cap/decide_cap.h"
#include "pairopt/incumbent/search_report.h"
#include "pairopt/two_groups/table_pass.h"

namespace {

// The pass's numbering of the proven score: the one the climb's pass found, or
// one pass aimed just above the proven sum. True when there is one.
bool tie_by_pass(climb_state& st, score best, search_clock& clock)
{
    const search_facts& f = st.facts;
    const numbering_problem& p = *f.problem;
    if (!st.tied.empty() && numbering_score(p, st.tied) == best) {
        st.result.best = st.tied;
        return true;
    }
    if (f.tables.tables == 0)
        return false;
    const pass_answer a = pass_cap(p, f.tables, static_cast<int>(best.round), best.sum + 1,
                                   {f.limits.pass_states, f.limits.jobs}, clock);
    if (a.verdict != pass_verdict::found || numbering_score(p, a.numbering) != best)
        return false;
    st.result.best = a.numbering;
    return true;
}

}  // namespace

void break_tie(climb_state& st)
{
    const search_facts& f = st.facts;
    search_clock& clock = *st.clock;
    const score best = st.result.best_score;
    if (sum_saturated(best) || time_is_up(clock))
        return;
    const int cap = static_cast<int>(best.round);
    show_cap_phase(clock, cap, "ties", best);
    if (tie_by_pass(st, best, clock))
        return;
    // The sets from every country's own least round, not the climb's, which
    // hang on how far its bound got.
    const std::vector<int> least = compatriot_rounds(*f.problem, f.rounds);
    cap_request rq = request_at(f, cap);
    rq.least = &least;
    rq.below = best.sum + 1;
    rq.thorough = true;
    const cap_outcome first = decide_cap(rq, clock);
    if (first.verdict == cap_verdict::found && numbering_score(*f.problem, first.numbering) == best)
        st.result.best = first.numbering;
}
