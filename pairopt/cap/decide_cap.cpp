#include "pairopt/cap/decide_cap.h"

#include <algorithm>
#include <utility>

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/cap_search.h"
#include "pairopt/cap/cap_sets.h"
#include "pairopt/cap/symmetry.h"
#include "pairopt/heuristics/hunt.h"
#include "pairopt/heuristics/local_search.h"
#include "pairopt/incumbent/search_report.h"

namespace {

// One decision under way: its sets, the sum to beat, and the shared best and
// bound as last read.
struct deciding {
    const cap_request* rq = nullptr;
    search_clock* clock = nullptr;
    cap_sets cs;
    std::int64_t below = most_sum_value;
    owner_table best;
    score best_score = no_limit;
    score bound;
    bool timed_out = false;
    cap_outcome out;
};

const numbering_problem& problem_of(const deciding& d) { return *d.rq->problem; }

// The best numbering and the bound as the other threads have left them.
void sync(deciding& d)
{
    if (d.rq->shared != nullptr)
        read_incumbent(*d.rq->shared, d.best, d.best_score, d.bound);
}

void show(deciding& d, const char* step)
{
    if (d.rq->posts)
        show_cap_phase(*d.clock, d.rq->cap, step, d.bound);
}

// The lowest sum that a numbering within the cap may still have: the shared
// bound's when the decision posts there, the prices' own otherwise.
std::int64_t least_left(const deciding& d) { return d.rq->posts ? d.bound.sum : sum_bound(d.cs); }

// The sets priced against an upper sum; a posting decision raises the bound of
// the sum with what they prove.
void price(deciding& d, std::int64_t upper, std::size_t work)
{
    show(d, "prices");
    d.cs = price_cap(std::move(d.cs), upper, work, *d.clock);
    if (!d.rq->posts)
        return;
    score bound = d.bound;
    bound.sum = std::max(bound.sum, sum_bound(d.cs));
    // A sum beyond the cap's largest proves the cap empty: the next round's bound
    // says so.
    post_bound(*d.rq->shared, bound, *d.clock,
               bound.sum <= most_sum(problem_of(d), static_cast<int>(bound.round)));
    sync(d);
}

// The sets of the cap and their first prices; false when the cap has too few
// sets or the time ran out. A posting decision raises the bound to the cap's
// least sum by the least rounds first.
bool make_sets(deciding& d)
{
    const cap_request& rq = *d.rq;
    show(d, "sets");
    const cap_fit fit = prepare_cap(d.cs, *rq.problem, rq.cap, *rq.least, *rq.limits, *d.clock);
    if (fit != cap_fit::fits) {
        d.timed_out = fit == cap_fit::timed_out;
        return false;
    }
    if (rq.posts) {
        post_bound(*rq.shared, {rq.cap, least_sum_at(*rq.problem, *rq.least, rq.cap)}, *d.clock);
        sync(d);
    }
    price(d, d.below - 1, rq.thorough ? rq.limits->thorough_prices : rq.limits->quick_prices);
    return true;
}

// A numbering found, the best of the decision so far.
void take(deciding& d, const owner_table& owner, std::int64_t sum)
{
    d.out.verdict = cap_verdict::found;
    d.out.numbering = owner;
    d.out.sum = sum;
    d.out.hunted = false;
}

// The hunt from the shared best, where the bound leaves room below the sum to
// beat; the numbering it finds is improved by the local search. True when found.
bool hunt(deciding& d)
{
    const cap_request& rq = *d.rq;
    if (rq.hunt_trials <= 0 || rq.shared == nullptr || least_left(d) >= d.below)
        return false;
    show(d, "hunt");
    sync(d);
    const numbering_problem& p = problem_of(d);
    owner_table owner = d.best;
    if (!hunt_within_cap(p, owner, rq.cap, rq.hunt_trials, static_cast<std::uint64_t>(rq.cap),
                         *d.clock))
        return false;
    improve_numbering(p, owner, *d.clock);
    const std::int64_t sum = numbering_score(p, owner).sum;
    if (sum >= d.below)
        return false;
    take(d, owner, sum);
    d.out.hunted = true;
    if (rq.posts) {
        post_numbering(*rq.shared, owner, *d.clock);
        sync(d);
    }
    return true;
}

// Whether a numbering within the cap is known already: the shared best's, or
// the hunt's.
bool held(const deciding& d)
{
    if (d.rq->posts)
        return d.best_score.round == d.rq->cap;
    return d.out.verdict == cap_verdict::found;
}

void take_search(deciding& d, const cap_result& r)
{
    d.timed_out = r.timed_out;
    d.out.limited = d.out.limited || r.forgot;
    if (r.found)
        take(d, r.best, r.best_sum);
}

// The search under the cap. For the least sum, after a first numbering that
// stopped it, the prices aim at that numbering's sum and the search goes on
// below it.
void search(deciding& d)
{
    const cap_request& rq = *d.rq;
    if (least_left(d) >= d.below)
        return;
    show(d, "search");
    cap_search_options options =
        cap_options(d.cs, d.below, !rq.least_sum || !held(d), rq.limits->memo_bytes, rq.symmetric);
    if (rq.posts)
        options.shared = rq.shared;
    const cap_result first = search_cap(d.cs, options, *d.clock);
    take_search(d, first);
    if (!rq.least_sum || !first.stopped || first.timed_out || least_left(d) >= first.best_sum)
        return;
    d.below = first.best_sum;
    price(d, d.below, rq.limits->thorough_prices);
    if (least_left(d) >= d.below)
        return;
    options.best_sum = d.below;
    options.stop_at_first = false;
    take_search(d, search_cap(d.cs, options, *d.clock));
}

}  // namespace

cap_outcome decide_cap(const cap_request& request, search_clock& clock)
{
    deciding d;
    d.rq = &request;
    d.clock = &clock;
    d.below = request.below;
    if (request.posts)
        sync(d);
    if (make_sets(d)) {
        const bool hunted = hunt(d);
        if (hunted && request.least_sum) {
            d.below = request.posts ? d.best_score.sum : d.out.sum;
            price(d, d.below, request.limits->thorough_prices);
        }
        if (!hunted || request.least_sum)
            search(d);
        d.out.limited = d.out.limited || d.cs.held_back;
    }
    if (d.timed_out)
        d.out.verdict = cap_verdict::timed_out;
    return d.out;
}
