#include "pairopt/driver/solver.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/core/fixed.h"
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
void climb_and_break_tie(climb_state& st, bool cut)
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
    if (st.result.optimal) {
        st.result.proof_seconds = elapsed_seconds(*st.clock);
        break_tie(st);
    }
}

// The climb, stopped where memory runs out: the best numbering so far stands,
// and it is proven when the bound reached it by then.
void climb_from_start(climb_state& st, bool cut)
{
    try {
        climb_and_break_tie(st, cut);
        if (!st.facts.board->out_of_memory)
            return;
    } catch (const std::bad_alloc&) {
        st.facts.board->out_of_memory = true;
    } catch (const std::length_error&) {
        st.facts.board->out_of_memory = true;
    }
    const bool optimal = st.result.optimal;
    sync(st);
    st.result.optimal = optimal || proven(st.result);
    if (!optimal)
        st.result.proof_seconds = elapsed_seconds(*st.clock);
}

void report_verdict(report_stream& report, const solver_result& result, const thread_board& board,
                    search_clock& clock, const owner_table* kept)
{
    const std::string moved = kept == nullptr ? "" : kept_clause(*kept, result.best);
    if (board.short_of_threads)
        write_report(report, "Warning: of the " + std::to_string(board.jobs) +
                                 " threads asked for, not all could be started; the search "
                                 "ran with fewer\n");
    if (result.optimal)
        report_optimal(report, result.best_score, result.proof_seconds, result.limited, moved);
    else if (board.out_of_memory)
        report_out_of_memory(report, result.best_score, result.bound, moved);
    else
        report_unproven(report, result.best_score, result.bound, stop_requested(clock),
                        result.limited, moved);
}

}  // namespace

solver_result solve_numbering(const numbering_problem& p, const owner_table& start,
                              search_clock& clock, report_stream& report,
                              const search_limits& limits, std::vector<owner_table>* shown,
                              const owner_table* kept)
{
    const std::vector<int> rounds = meeting_rounds(p);
    show_phase(clock, "lower bound");
    bool cut = false;
    const std::vector<int> least = quick_least(p, rounds, clock, limits, cut);
    incumbent shared;
    thread_board board;
    board.jobs = std::max(limits.jobs, limits.asked_jobs);
    board.short_of_threads = limits.asked_jobs > limits.jobs;
    shared.watches = &board.watches;
    // The greedy tries know nothing of fixed numbers: their best is swapped onto them.
    owner_table begun = start;
    repair_onto_fixed(p, begun);
    open_incumbent(shared, p, start_bound(p, least, rounds), begun, clock, report, shown);
    climb_state st;
    st.facts = {&p, rounds, least, !cut, false, {}, limits, &shared, &board};
    st.clock = &clock;
    sync(st);
    // The start is the greedy tries' best, the same whatever the jobs: proven
    // there, it stands.
    if (proven(st.result)) {
        st.result.optimal = true;
        st.result.proof_seconds = elapsed_seconds(clock);
    } else {
        climb_from_start(st, cut);
    }
    st.result.limited = board.limited;
    st.result.out_of_memory = board.out_of_memory;
    report_verdict(report, st.result, board, clock, kept);
    return st.result;
}
