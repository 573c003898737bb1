#include "pairopt/driver/portfolio.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/cap_search.h"
#include "pairopt/cap/cap_sets.h"
#include "pairopt/cap/symmetry.h"
#include "pairopt/heuristics/local_search.h"
#include "pairseat/random.h"

namespace {

// The slice of a restart's local search, in seconds: a better numbering is posted
// at the end of each.
constexpr double restart_slice = 0.25;

// How often a restart looks whether the climb's pass along the tables is over.
constexpr int pass_wait_ms = 10;

// The seconds of a pass along the tables that hold every restart. Two groups of
// 100 in countries of 17 take 3 s at round 17, and a restart that runs beside
// that pass changes the numbering that the climb hunts from at round 18, which
// then took 46 s to prove against 30 s.
constexpr double pass_alone_seconds = 5;

// Swaps of a perturbation, beyond the first two: at most half the pairs, and few
// enough on a large field that the local search settles again soon. Measured on
// fields of 200 and 2,500 pairs, 64 beat 16.
constexpr int most_extra_swaps = 64;

// The hunt of the descent weighs this many times the climb's swaps before the
// exact search of a cap: a cap with many numberings is found by swaps in
// milliseconds, and a second's failed hunt is cheap beside a proof.
constexpr std::int64_t descent_hunt_factor = 100;

enum class descent_step { found, empty, halted };

// Searches the cap for the first numbering within it; posts it, improved by the
// local search, when there is one.
descent_step descend_at(helper& h, int cap)
{
    const numbering_problem& p = *h.problem;
    cap_sets cs;
    const cap_fit fit = prepare_cap(cs, p, cap, h.least, h.limits, h.clock);
    if (fit != cap_fit::fits)
        return fit == cap_fit::empty ? descent_step::empty : descent_step::halted;
    cs = price_cap(std::move(cs), most_sum(p, cap), h.limits.quick_prices, h.clock);
    cap_search_options options =
        cap_options(cs, most_sum(p, cap) + 1, true, h.limits.memo_bytes, h.symmetric);
    owner_table best;
    score best_score, bound;
    read_incumbent(*h.shared, best, best_score, bound);
    options.hunt_trials = descent_hunt_factor * h.limits.hunt_trials;
    options.start = &best;
    cap_result found = search_cap(cs, options, h.clock, nullptr);
    if (cs.held_back || found.forgot)
        h.shared->limited = true;
    if (found.timed_out)
        return descent_step::halted;
    if (!found.found)
        return descent_step::empty;
    improve_numbering(p, found.best, h.clock);
    post_numbering(*h.shared, found.best, h.clock);
    return descent_step::found;
}

// The cap below the best round that the descent searches next, or -1 once it
// would be the bound's round, the climb's to search, or below it.
int next_descent_cap(helper& h)
{
    owner_table best;
    score best_score, bound;
    read_incumbent(*h.shared, best, best_score, bound);
    const int cap = round_below(*h.rounds, static_cast<int>(best_score.round));
    return cap <= bound.round ? -1 : cap;
}

// Caps from the best round down, each searched for a first numbering; a cap
// proven empty proves every one below it empty, and the bound rises past it.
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
        const descent_step step = descend_at(h, cap);
        h.watch.cap = -1;
        if (step == descent_step::empty) {
            const int round = next_round(*h.rounds, cap);
            post_bound(*h.shared, {round, least_sum_at(*h.problem, h.least, round)}, h.clock);
            return;
        }
        if (step == descent_step::halted && !resume_after_moot(h.watch, *h.over, h.clock))
            return;
    }
}

// Waits while the climb passes along the tables, or only while the pass is young.
void wait_for_pass(helper& h)
{
    const auto held = [&] {
        return h.waits_for_pass ||
               elapsed_seconds(h.clock) < h.shared->pass_since + pass_alone_seconds;
    };
    while (h.shared->passing && held() && !time_is_up(h.clock))
        std::this_thread::sleep_for(std::chrono::milliseconds(pass_wait_ms));
}

// The local search on the numbering in slices, each better one posted, until no
// swap or deal lowers its score, or another thread's best beats it: the restart
// then starts again from there.
void settle(helper& h, owner_table& owner, std::uint64_t seed)
{
    local_walk walk;
    walk.seed = seed;
    while (!walk.settled && !time_is_up(h.clock)) {
        wait_for_pass(h);
        const score reached = improve_for(*h.problem, owner, walk, h.clock, restart_slice);
        if (!post_numbering(*h.shared, owner, h.clock) && score_beats(best_now(*h.shared), reached))
            return;
    }
}

// Perturbs the shared best and settles it again, over and over.
void restart(helper& h)
{
    random_generator g;
    seed_random(g, h.seed);
    owner_table owner;
    score best, bound;
    const numbering_problem& p = *h.problem;
    while (!time_is_up(h.clock)) {
        read_incumbent(*h.shared, owner, best, bound);
        const int swaps = 2 + random_below(g, std::min(p.npairs / 2, most_extra_swaps) + 1);
        owner = perturb_numbering(p, owner, static_cast<std::uint32_t>(random_value(g)), swaps);
        // Each settling walks from a seed of its own, so that two restarts from
        // one best do not walk alike.
        settle(h, owner, static_cast<std::uint32_t>(random_value(g)));
    }
}

// A helper's work in its thread: an exception waits for the thread that ends them.
void guarded(void (*work)(helper&), helper& h)
{
    try {
        work(h);
    } catch (...) {
        h.failure = std::current_exception();
    }
}

// Restart seeds: fixed, so that a run can be repeated, and one per thread.
constexpr std::uint64_t restart_seed = 11;

}  // namespace

int restart_jobs(int jobs) { return std::max(0, jobs - 2); }

int jobs_for_pass(int jobs) { return restart_jobs(jobs) > 0 ? jobs - 1 : jobs; }

void start_portfolio(portfolio& pf, const helper& base, int jobs)
{
    if (jobs < 2)
        return;
    const int helpers = 1 + restart_jobs(jobs);
    for (int i = 0; i < helpers; ++i) {
        helper& h = pf.helpers.emplace_back();
        h.problem = base.problem;
        h.rounds = base.rounds;
        h.least = base.least;
        h.symmetric = base.symmetric;
        h.limits = base.limits;
        h.shared = base.shared;
        h.clock = base.clock;
        h.over = &pf.over;
        h.seed = restart_seed + static_cast<std::uint64_t>(i);
        h.waits_for_pass = i > 1;
        h.watch.lower_round = true;
        h.clock.halt = i == 0 ? &h.watch.halt : &pf.over;
    }
    base.shared->watches.push_back(&pf.helpers.front().watch);
    pf.threads.emplace_back(guarded, descend, std::ref(pf.helpers.front()));
    for (std::size_t i = 1; i < pf.helpers.size(); ++i)
        pf.threads.emplace_back(guarded, restart, std::ref(pf.helpers[i]));
}

void stop_portfolio(portfolio& pf)
{
    pf.over = true;
    for (helper& h : pf.helpers)
        h.watch.halt = true;
    for (std::thread& t : pf.threads)
        t.join();
    pf.threads.clear();
    for (const helper& h : pf.helpers)
        if (h.failure)
            std::rethrow_exception(h.failure);
}

bool resume_after_moot(cap_watch& watch, const std::atomic<bool>& over, search_clock& clock)
{
    if (!watch.halt || over)
        return false;
    watch.halt = false;
    // The end of the search may have come while the flag was cleared.
    if (over) {
        watch.halt = true;
        return false;
    }
    return !time_is_up(clock);
}
