#include "pairopt/driver/climb.h"

#include <algorithm>
#include <new>
#include <optional>

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/decide_cap.h"
#include "pairopt/driver/two_group_steps.h"
#include "pairopt/heuristics/local_search.h"

namespace {

// The slice of the local search, in seconds: short enough that a large field's
// improvements are told as they come.
constexpr double improvement_slice = 0.25;

// Local search on the best numbering in slices, each better numbering reported
// as its slice ends, until no swap or deal lowers the score.
void improve_best(climb_state& st)
{
    owner_table owner = st.result.best;
    local_walk walk;
    while (!walk.settled && !time_is_up(*st.clock)) {
        improve_for(*st.facts.problem, owner, walk, *st.clock, improvement_slice);
        take_numbering(st, owner);
    }
}

// The least rounds again with the whole time, after a quick start was cut: from
// where the quick start left each class, whose caps below are proven empty.
void deepen_bound(climb_state& st)
{
    search_facts& f = st.facts;
    f.least = least_rounds(*f.problem, f.rounds, *st.clock, f.limits, f.least);
    const auto round =
        static_cast<int>(std::max(st.result.bound.round, class_bound(*f.problem, f.least).round));
    raise_bound(st, {round, least_sum_at(*f.problem, f.least, round)});
}

// The cap decided by its sets: below the best's sum when the best has this
// round (a numbering within the cap has at most the cap's square per country),
// hunted for first when it has not.
climb_step decide(climb_state& st, int cap)
{
    sync(st);
    const search_facts& f = st.facts;
    const bool held = st.result.best_score.round == cap;
    cap_request rq = request_at(f, cap);
    rq.below = held ? st.result.best_score.sum : most_sum(*f.problem, cap) + 1;
    rq.thorough = held;
    rq.least_sum = true;
    rq.hunt_trials = held ? 0 : f.limits.hunt_trials;
    rq.shared = f.shared;
    rq.posts = true;
    const cap_outcome o = decide_cap(rq, *st.clock);
    if (o.limited)
        f.board->limited = true;
    sync(st);
    if (o.verdict == cap_verdict::timed_out)
        return climb_step::timed_out;
    if (o.verdict == cap_verdict::found || st.result.best_score.round == cap)
        return climb_step::solved;
    return climb_step::empty;
}

// One cap: on a two-group movement its passes and windows, then its sets.
// Solved when the best numbering has this round and no lower sum within the
// cap remains.
climb_step solve_cap(climb_state& st, int cap)
{
    if (st.facts.limits.fail_in_climb)
        throw std::bad_alloc();
    if (const std::optional<climb_step> moved = two_group_steps(st, cap))
        return *moved;
    return decide(st, cap);
}

// The cap in the climb's watch while it is searched; whether the thread may
// go on after a halt that came as the cap ended.
climb_step watched_cap(climb_state& st, int cap, bool& moot)
{
    if (st.watch != nullptr)
        st.watch->cap = cap;
    const climb_step step = solve_cap(st, cap);
    if (st.watch != nullptr)
        st.watch->cap = -1;
    // A halt that came as the cap ended must not stop the next one.
    moot = st.watch != nullptr && resume_after_moot(*st.watch, *st.over, *st.clock);
    return step;
}

}  // namespace

void sync(climb_state& st)
{
    solver_result& r = st.result;
    read_incumbent(*st.facts.shared, r.best, r.best_score, r.bound);
}

void take_numbering(climb_state& st, const owner_table& owner)
{
    post_numbering(*st.facts.shared, owner, *st.clock);
    sync(st);
}

void raise_bound(climb_state& st, score bound, bool tell)
{
    post_bound(*st.facts.shared, bound, *st.clock, tell);
    sync(st);
}

bool proven(const solver_result& r) { return !score_beats(r.bound, r.best_score); }

void settle_start(climb_state& st, bool cut)
{
    sync(st);
    if (score_beats(st.result.bound, st.result.best_score))
        improve_best(st);
    if (cut && !time_is_up(*st.clock))
        deepen_bound(st);
}

void climb_caps(climb_state& st)
{
    solver_result& result = st.result;
    const std::vector<int>& rounds = st.facts.rounds;
    for (std::size_t r = 0; r < rounds.size() && !result.optimal; ++r) {
        sync(st);
        result.optimal = proven(result);
        if (result.optimal || rounds[r] < result.bound.round)
            continue;
        if (rounds[r] > result.best_score.round || time_is_up(*st.clock))
            break;
        bool moot = false;
        const climb_step step = watched_cap(st, rounds[r], moot);
        if (step == climb_step::timed_out) {
            if (!moot)
                break;
        } else if (step == climb_step::solved) {
            raise_bound(st, result.best_score, false);
            result.optimal = true;
        } else if (r + 1 < rounds.size()) {
            // No numbering has this round: the bound moves on to the next round.
            const int next = rounds[r + 1];
            raise_bound(st, {next, least_sum_at(*st.facts.problem, st.facts.least, next)});
        }
    }
}
