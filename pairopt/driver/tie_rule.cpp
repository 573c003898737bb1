#include "pairopt/driver/tie_rule.h"

#include <algorithm>

#include "pairopt/bounds/least_rounds.h"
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

// The time that the rule may take: as long as the proof took, and at least a
// second. It needs far less where the least rounds were whole (two groups of 30:
// 0.1 s after a proof of 3.4 s), but making them again can take a second on a
// slow machine after a quick proof.
constexpr double least_tie_seconds = 1;
constexpr double tie_share_of_proof = 1;

// The least rounds of the classes as the whole bisection gives them from the
// start: the climb's when its quick start was not cut, which then hang on
// nothing else, or made again. The weaker rounds of each country alone would do
// as well but leave the search far more sets: two groups of 30 took more than
// 25 s so, against 0.1 s.
std::vector<int> whole_least(const search_facts& f, search_clock& clock)
{
    if (f.least_whole)
        return f.least;
    return least_rounds(*f.problem, f.rounds, clock, f.limits);
}

}  // namespace

void break_tie(climb_state& st)
{
    const search_facts& f = st.facts;
    const score best = st.result.best_score;
    search_clock clock = *st.clock;
    const double now = elapsed_seconds(clock);
    clock.limit =
        std::min(clock.limit, now + std::max(least_tie_seconds, tie_share_of_proof * now));
    if (sum_saturated(best) || time_is_up(clock))
        return;
    const int cap = static_cast<int>(best.round);
    show_cap_phase(clock, cap, "ties", best);
    if (tie_by_pass(st, best, clock))
        return;
    const std::vector<int> least = whole_least(f, clock);
    if (time_is_up(clock))
        return;
    cap_request rq = request_at(f, cap);
    rq.least = &least;
    rq.below = best.sum + 1;
    rq.thorough = true;
    const cap_outcome first = decide_cap(rq, clock);
    if (first.verdict == cap_verdict::found && numbering_score(*f.problem, first.numbering) == best)
        st.result.best = first.numbering;
}
