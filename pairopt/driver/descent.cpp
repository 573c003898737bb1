#include "pairopt/driver/descent.h"

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/decide_cap.h"
#include "pairopt/heuristics/local_search.h"

namespace {

// The hunt of the descent weighs this many times the climb's swaps before the
// exact search of a cap: a cap with many numberings is found by swaps in
// milliseconds, and a second's failed hunt is cheap beside a proof.
constexpr std::int64_t descent_hunt_factor = 100;

// Decides the cap for a first numbering; posts it, improved by the local
// search, when there is one.
cap_verdict descend_at(helper& h, int cap)
{
    const search_facts& f = h.facts;
    const numbering_problem& p = *f.problem;
    cap_request rq = request_at(f, cap);
    rq.below = most_sum(p, cap) + 1;
    rq.hunt_trials = descent_hunt_factor * f.limits.hunt_trials;
    rq.shared = f.shared;
    cap_outcome o = decide_cap(rq, h.clock);
    if (o.limited)
        f.board->limited = true;
    if (o.verdict != cap_verdict::found)
        return o.verdict;
    if (!o.hunted)  // the hunt's numbering is improved already
        improve_numbering(p, o.numbering, h.clock);
    post_numbering(*f.shared, o.numbering, h.clock);
    return cap_verdict::found;
}

// The cap below the best round that the descent searches next, or -1 once it
// would be the bound's round, the climb's to search, or below it.
int next_descent_cap(helper& h)
{
    owner_table best;
    score best_score, bound;
    read_incumbent(*h.facts.shared, best, best_score, bound);
    const int cap = round_below(h.facts.rounds, static_cast<int>(best_score.round));
    return cap <= bound.round ? -1 : cap;
}

}  // namespace

void descend(helper& h)
{
    while (!time_is_up(h.clock)) {
        const int cap = next_descent_cap(h);
        if (cap < 0)
            return;
        h.watch.cap = cap;
        // A better numbering or bound that came before the watch was set.
        if (cap != next_descent_cap(h)) {
            h.watch.cap = -1;
            continue;
        }
        const cap_verdict step = descend_at(h, cap);
        h.watch.cap = -1;
        if (step == cap_verdict::empty) {
            const int round = next_round(h.facts.rounds, cap);
            post_bound(*h.facts.shared,
                       {round, least_sum_at(*h.facts.problem, h.facts.least, round)}, h.clock);
            return;
        }
        if (step == cap_verdict::timed_out && !resume_after_moot(h.watch, *h.over, h.clock))
            return;
    }
}
