#include "pairopt/driver/solver.h"

#include <algorithm>

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/core/movement.h"
#include "pairopt/core/rotation.h"
#include "pairopt/driver/climb.h"
#include "pairopt/driver/thread_board.h"
#include "pairopt/driver/threads.h"
#include "pairopt/driver/tie_rule.h"
#include "pairopt/incumbent/incumbent.h"
#include "pairopt/incumbent/search_report.h"

namespace {

// Seconds that the bound at the start may take before the first numbering is
// told; the rest of it comes after the local search.
constexpr double quick_bound_seconds = 0.3;

// The least rounds of the classes within a short time, on a copy of the search's
// clock with that limit, so that the first numbering is told at once on a large
// field; cut when that time ran out.
std::vector<int> quick_least(const numbering_problem& p, const std::vector<int>& rounds,
                             search_clock quick, const search_limits& limits, bool& cut)
{
    quick.limit = std::min(quick.limit, elapsed_seconds(quick) + quick_bound_seconds);
    std::vector<int> least = least_rounds(p, rounds, quick, limits);
    cut = time_is_up(quick);
    return least;
}

// The climb from the start numbering, in this thread with one job and beside the
// helper threads with more; then, once proven, the tie rule.
void climb_from_start(climb_state& st, bool cut)
{
    search_facts& f = st.facts;
    f.symmetric = rotation_keeps_meetings(*f.problem);
    f.tables = find_table_rotation(*f.problem);
    if (f.limits.jobs < 2) {
        settle_start(st, cut);
        climb_caps(st);
    } else {
        solve_in_threads(st, cut, f.limits.jobs);
    }
    if (st.result.optimal)
        break_tie(st);
}

void report_verdict(report_stream& report, const solver_result& result, search_clock& clock)
{
    if (result.optimal)
        report_optimal(report, result.best_score, elapsed_seconds(clock), result.limited);
    else
        report_unproven(report, result.best_score, result.bound, stop_requested(clock),
                        result.limited);
}

}  // namespace

solver_result solve_numbering(const numbering_problem& p, const owner_table& start,
                              search_clock& clock, report_stream& report,
                              const search_limits& limits, std::vector<owner_table>* shown)
{
    const std::vector<int> rounds = meeting_rounds(p);
    show_phase(clock, "lower bound");
    bool cut = false;
    const std::vector<int> least = quick_least(p, rounds, clock, limits, cut);
    incumbent shared;
    thread_board board;
    shared.watches = &board.watches;
    open_incumbent(shared, p, start_bound(p, least, rounds), start, clock, report, shown);
    climb_state st;
    st.facts = {&p, rounds, least, false, {}, limits, &shared, &board};
    st.clock = &clock;
    sync(st);
    // The start is the greedy tries' best, the same whatever the jobs: proven
    // there, it stands.
    if (proven(st.result))
        st.result.optimal = true;
    else
        climb_from_start(st, cut);
    st.result.limited = board.limited;
    report_verdict(report, st.result, clock);
    return st.result;
}
