#include "pairopt/driver/solver.h"

#include <algorithm>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "pairopt/bounds/class_alone.h"
#include "pairopt/bounds/compatriot_bound.h"
#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/cap_search.h"
#include "pairopt/cap/symmetry.h"
#include "pairopt/core/movement.h"
#include "pairopt/core/rotation.h"
#include "pairopt/driver/incumbent.h"
#include "pairopt/driver/portfolio.h"
#include "pairopt/driver/search_report.h"
#include "pairopt/heuristics/hunt.h"
#include "pairopt/heuristics/local_search.h"
#include "pairopt/two_groups/table_pass.h"
#include "pairopt/two_groups/window_bound.h"

namespace {

// The slice of the local search, in seconds: short enough that a large field's
// improvements are told as they come.
constexpr double improvement_slice = 0.25;

// The first sum above the bound that the pass along the tables aims below; each
// further aim goes half as far again.
constexpr std::int64_t pass_first_step = 16;

// The states that the first beam of the pass over blocks keeps at a table.
constexpr std::size_t first_beam = 256;

// The tables from which the pass over blocks goes first at every cap, where the
// whole pass may then run for many seconds. On fewer the exact search decides in
// a fraction of a second, which blocks would only lengthen: two groups of 40 in
// 16 countries of 5 were proven in 158 ms with blocks, 62 ms without.
constexpr int blocks_tables = 50;

// Seconds that the bound at the start may take before the first numbering is
// told; the rest of it comes after the local search.
constexpr double quick_bound_seconds = 0.3;

// How often the thread that waits for the others redraws the status line and
// looks for an interrupt, in seconds.
constexpr double watch_interval = 0.02;

// What the climb from the bound knows between caps, and what it needs at every one.
struct solve_state {
    const numbering_problem* problem = nullptr;
    std::vector<int> least;  // per class: its least round
    bool symmetric = false;  // the rotation within groups keeps every meeting round
    table_rotation tables;   // the two-group movement, when the schedule is one
    owner_table tied;        // the pass's numbering of the sum it aimed at, for the tie rule
    search_limits limits;
    search_clock* clock = nullptr;
    incumbent* shared = nullptr;
    solver_result result;        // the shared best and bound, as last read
    cap_watch* watch = nullptr;  // the cap under search, when other threads run
    const std::atomic<bool>* over = nullptr;
};

// The best numbering and the bound as the other threads have left them.
void sync(solve_state& st)
{
    solver_result& r = st.result;
    read_incumbent(*st.shared, r.best, r.best_score, r.bound);
}

// Offers a numbering as the best; reported when it is better.
void take_numbering(solve_state& st, const owner_table& owner)
{
    post_numbering(*st.shared, owner, *st.clock);
    sync(st);
}

// Raises the bound, never lowers it, and reports it when `tell`.
void raise_bound(solve_state& st, score bound, bool tell = true)
{
    post_bound(*st.shared, bound, *st.clock, tell);
    sync(st);
}

// Local search on the best numbering in slices, each better numbering reported
// as its slice ends, until no swap or deal lowers the score.
void improve_best(solve_state& st)
{
    owner_table owner = st.result.best;
    local_walk walk;
    while (!walk.settled && !time_is_up(*st.clock)) {
        improve_for(*st.problem, owner, walk, *st.clock, improvement_slice);
        take_numbering(st, owner);
    }
}

// Prices the cap's sets against an upper sum and raises the bound of the sum
// with what they prove.
void price(solve_state& st, cap_sets& cs, std::int64_t upper, std::size_t work)
{
    show_cap_phase(*st.clock, cs.cap, "prices", st.result.bound);
    cs = price_cap(std::move(cs), upper, work, *st.clock);
    score bound = st.result.bound;
    bound.sum = std::max(bound.sum, sum_bound(cs));
    // A sum beyond the cap's largest proves the cap empty: the next round's bound
    // says so.
    raise_bound(st, bound, bound.sum <= most_sum(*st.problem, static_cast<int>(bound.round)));
}

// Swaps within the cap from the best, the numbering they reach improved and
// offered as the best; true when they reached the cap.
bool hunt_numbering(solve_state& st, int cap)
{
    show_cap_phase(*st.clock, cap, "hunt", st.result.bound);
    owner_table hunted = st.result.best;
    const numbering_problem& p = *st.problem;
    if (!hunt_within_cap(p, hunted, cap, st.limits.hunt_trials, static_cast<std::uint64_t>(cap),
                         *st.clock))
        return false;
    improve_numbering(p, hunted, *st.clock);
    take_numbering(st, hunted);
    return true;
}

// Swaps may find a numbering within the cap long before the search does; it then
// gives the prices a target to aim at. The sum a numbering must now beat.
std::int64_t hunt(solve_state& st, cap_sets& cs, std::int64_t best_sum)
{
    if (!hunt_numbering(st, cs.cap))
        return best_sum;
    price(st, cs, st.result.best_score.sum, st.limits.thorough_prices);
    return st.result.best_score.sum;
}

// The options of the search under the cap: below best_sum, and, without a
// numbering at this round yet, to stop at the first one found, whose sum then
// gives the prices a target. Every numbering found goes to the incumbent.
cap_search_options search_options(const solve_state& st, const cap_sets& cs, std::int64_t best_sum)
{
    cap_search_options options = cap_options(cs, best_sum, st.result.best_score.round != cs.cap,
                                             st.limits.memo_bytes, st.symmetric);
    options.shared = st.shared;
    return options;
}

// The search under the cap; after a first numbering that stopped it, the prices
// aim at that numbering's sum and the search goes on below it.
cap_result search(solve_state& st, cap_sets& cs, std::int64_t best_sum)
{
    show_cap_phase(*st.clock, cs.cap, "search", st.result.bound);
    cap_search_options options = search_options(st, cs, best_sum);
    cap_result found = search_cap(cs, options, *st.clock, nullptr);
    if (!found.stopped || found.timed_out || st.result.bound.sum >= found.best_sum)
        return found;
    price(st, cs, found.best_sum, st.limits.thorough_prices);
    if (st.result.bound.sum >= found.best_sum)
        return found;
    options.best_sum = found.best_sum;
    options.stop_at_first = false;
    cap_result better = search_cap(cs, options, *st.clock, nullptr);
    better.found = better.found || found.found;
    better.forgot = better.forgot || found.forgot;
    return better;
}

enum class cap_outcome { solved, empty, timed_out };

// Runs work() on the climb's jobs, the restarts waiting meanwhile as portfolio.h
// says, until it returns or throws.
template <typename Work>
auto holding_restarts(solve_state& st, Work work)
{
    struct release {
        std::atomic<bool>& passing;
        ~release() { passing = false; }
    };
    st.shared->pass_since = elapsed_seconds(*st.clock);
    st.shared->passing = true;
    const release done{st.shared->passing};
    return work();
}

// One pass along the tables at the cap, aimed below `below` with room for `states`
// at a table.
pass_answer pass_once(solve_state& st, int cap, std::int64_t below, std::size_t states)
{
    show_cap_phase(*st.clock, cap, "tables", st.result.bound);
    return holding_restarts(st, [&] {
        return pass_cap(*st.problem, st.tables, cap, below, {states, st.limits.jobs}, *st.clock);
    });
}

// What a pass that found a numbering or bounded the sum tells the climb.
std::optional<cap_outcome> take_pass(solve_state& st, int cap, const pass_answer& a)
{
    if (a.verdict == pass_verdict::found) {
        take_numbering(st, a.numbering);
        st.tied = a.numbering;
        return cap_outcome::solved;
    }
    if (a.verdict == pass_verdict::bound)
        raise_bound(st, {cap, a.least_sum});
    return std::nullopt;
}

// The pass along the tables, where the schedule is a two-group movement: it
// decides the cap alone, or raises the bound of its sum for the search to go on
// from; nothing when it does not cover the cap or ran out of room. A cap with no
// numbering known is passed once aimed at its largest sum: a cap with none at all
// ends early whatever the aim (two groups of 100 in countries of 17: 3 s at round
// 17 so, 12 s aimed low first). Then the pass aims
// low, just above the bound, and higher each time that it proves the bound, since
// the states that it keeps grow fast with the sum aimed at; at most just above the
// best's sum, so that a best that is already the least comes back as the pass's
// own numbering, the one that the tie rule writes.
std::optional<cap_outcome> pass_tables(solve_state& st, int cap)
{
    if (st.tables.tables == 0)
        return std::nullopt;
    // A numbering within the cap first, when none is known yet: aimed at its sum,
    // the pass keeps far fewer states than aimed at the cap's largest. Again
    // whenever the helpers have posted a better one above the cap since, which the
    // hunt may take within it: two groups of 100 in countries of 17 were proven in
    // 47 s, against 30 s, when the best of round 19 came after the hunt at round 18.
    score hunted_from = no_limit;
    const auto hunt_anew = [&] {
        sync(st);
        if (st.result.best_score.round > cap && st.result.best_score != hunted_from) {
            hunted_from = st.result.best_score;
            hunt_numbering(st, cap);
        }
    };
    hunt_anew();
    const numbering_problem& p = *st.problem;
    if (st.result.best_score.round != cap) {
        const pass_answer a = pass_once(st, cap, most_sum(p, cap) + 1, st.limits.pass_states);
        if (a.verdict == pass_verdict::none)
            return cap_outcome::empty;
        if (a.verdict != pass_verdict::unknown)
            return take_pass(st, cap, a);
    }
    for (std::int64_t step = pass_first_step;; step += step / 2) {
        hunt_anew();
        const bool held = st.result.best_score.round == cap;
        const std::int64_t top = (held ? st.result.best_score.sum : most_sum(p, cap)) + 1;
        // An aim that would leave only the best's own sum above it aims at the
        // best too: the one pass then proves it and gives the tie rule its numbering.
        std::int64_t below = st.result.bound.sum + step;
        if (below + 1 >= top)
            below = top;
        const pass_answer a = pass_once(st, cap, below, st.limits.pass_states);
        if (a.verdict == pass_verdict::none && below == top)
            return held ? cap_outcome::solved : cap_outcome::empty;
        if (a.verdict != pass_verdict::none)
            return a.verdict == pass_verdict::unknown ? std::nullopt : take_pass(st, cap, a);
        raise_bound(st, {cap, below});
    }
}

// The bound of the windows, on a two-group movement whose cap the pass did not
// decide and that holds the best numbering: it raises the bound of the cap's sum,
// and so proves the best when it reaches the best's sum. Below the best round the
// sets prove caps empty, and a second or so per cap would only delay them.
std::optional<cap_outcome> bound_windows(solve_state& st, int cap)
{
    sync(st);
    if (st.tables.tables == 0 || st.result.best_score.round != cap)
        return std::nullopt;
    const numbering_problem& p = *st.problem;
    const std::int64_t target = st.result.best_score.sum;
    show_cap_phase(*st.clock, cap, "windows", st.result.bound);
    const window_limits limits{st.limits.window_steps, st.limits.window_bytes, st.limits.jobs};
    const std::int64_t bound = holding_restarts(
        st, [&] { return window_bound(p, st.tables, cap, target, limits, *st.clock); });
    if (bound == no_window_bound)
        return std::nullopt;
    raise_bound(st, {cap, std::min(bound, target)});
    if (bound >= target)
        return cap_outcome::solved;
    return std::nullopt;
}

// On a movement of blocks_tables or more, the pass along the tables over
// numberings in which each country holds consecutive tables in each group
// (table_pass.h): a quick search for a better numbering, not a proof. Its beam keeps few states at
// first, and four times as many again while a beam that left states out found a better one. On two
// groups of 100 in 12 countries of 2 to 45 pairs it found 44/6684 within a second, where the other
// searches stood at 44/7735 and reached 44/6794 to 44/6924 in 60 s; in 14 countries of 7 to 25,
// 24/3306 at once, where they reached 24/3441 in 60 s.
void pass_blocks(solve_state& st, int cap)
{
    if (st.tables.tables < blocks_tables)
        return;
    const numbering_problem& p = *st.problem;
    pass_limits limits{st.limits.pass_states, st.limits.jobs, pass_shapes::blocks, first_beam};
    for (; limits.beam <= st.limits.pass_states / 16; limits.beam *= 4) {
        sync(st);
        const bool held = st.result.best_score.round == cap;
        const std::int64_t below = held ? st.result.best_score.sum : most_sum(p, cap) + 1;
        show_cap_phase(*st.clock, cap, "blocks", st.result.bound);
        const pass_answer a = holding_restarts(
            st, [&] { return pass_cap(p, st.tables, cap, below, limits, *st.clock); });
        if (a.verdict != pass_verdict::found)
            return;
        take_numbering(st, a.numbering);
        if (!a.narrowed)
            return;
    }
}

// One cap: on a two-group movement the passes along the tables and the bound of
// the windows, then its sets, their prices, the hunt and the search. Solved when
// the best numbering has this round and no lower sum within the cap remains.
cap_outcome solve_cap(solve_state& st, int cap)
{
    pass_blocks(st, cap);
    if (const std::optional<cap_outcome> passed = pass_tables(st, cap))
        return *passed;
    if (const std::optional<cap_outcome> bounded = bound_windows(st, cap))
        return *bounded;
    const numbering_problem& p = *st.problem;
    solver_result& result = st.result;
    show_cap_phase(*st.clock, cap, "sets", result.bound);
    cap_sets cs;
    const cap_fit fit = prepare_cap(cs, p, cap, st.least, st.limits, *st.clock);
    if (fit != cap_fit::fits)
        return fit == cap_fit::timed_out ? cap_outcome::timed_out : cap_outcome::empty;
    // A numbering within the cap has at most the cap's square per country: a
    // bound above that proves that there is none.
    const bool held = result.best_score.round == cap;
    std::int64_t best_sum = held ? result.best_score.sum : most_sum(p, cap) + 1;
    raise_bound(st, {cap, least_sum_at(p, st.least, cap)});
    price(st, cs, best_sum - 1, held ? st.limits.thorough_prices : st.limits.quick_prices);
    if (!held && result.bound.sum < best_sum)
        best_sum = hunt(st, cs, best_sum);
    cap_result found;
    if (result.bound.sum < best_sum)
        found = search(st, cs, best_sum);
    if (cs.held_back || found.forgot)
        st.shared->limited = true;
    sync(st);
    if (found.timed_out)
        return cap_outcome::timed_out;
    if (found.found || result.best_score.round == cap)
        return cap_outcome::solved;
    return cap_outcome::empty;
}

// The least rounds of the classes within a short time, so that the first
// numbering is told at once on a large field; cut when that time ran out.
std::vector<int> quick_least(const numbering_problem& p, const std::vector<int>& rounds,
                             search_clock& clock, const search_limits& limits, bool& cut)
{
    const double limit = clock.limit;
    clock.limit = std::min(limit, elapsed_seconds(clock) + quick_bound_seconds);
    std::vector<int> least = least_rounds(p, rounds, clock, limits);
    cut = time_is_up(clock);
    clock.limit = limit;
    return least;
}

// The least rounds again with the whole time, after a quick start was cut: from
// where the quick start left each class, whose caps below are proven empty.
void deepen_bound(solve_state& st, const std::vector<int>& rounds)
{
    st.least = least_rounds(*st.problem, rounds, *st.clock, st.limits, st.least);
    const auto round =
        static_cast<int>(std::max(st.result.bound.round, class_bound(*st.problem, st.least).round));
    raise_bound(st, {round, least_sum_at(*st.problem, st.least, round)});
}

// The start of the climb: the start numbering improved by local search, and the
// bound again when the start had no time for it.
void settle_start(solve_state& st, const std::vector<int>& rounds, bool cut)
{
    sync(st);
    if (score_beats(st.result.bound, st.result.best_score))
        improve_best(st);
    if (cut && !time_is_up(*st.clock))
        deepen_bound(st, rounds);
}

// Whether the search is proven: the best numbering reaches the bound.
bool proven(const solver_result& r) { return !score_beats(r.bound, r.best_score); }

// The caps from the bound upward until one holds a numbering, then the lowest
// sum within it. A cap that another thread made moot is left for the next one.
void climb_caps(solve_state& st, const std::vector<int>& rounds)
{
    solver_result& result = st.result;
    for (std::size_t r = 0; r < rounds.size() && !result.optimal; ++r) {
        sync(st);
        result.optimal = proven(result);
        if (result.optimal || rounds[r] < result.bound.round)
            continue;
        if (rounds[r] > result.best_score.round || time_is_up(*st.clock))
            break;
        if (st.watch != nullptr)
            st.watch->cap = rounds[r];
        const cap_outcome outcome = solve_cap(st, rounds[r]);
        if (st.watch != nullptr)
            st.watch->cap = -1;
        // A halt that came as the cap ended must not stop the next one.
        const bool moot = st.watch != nullptr && resume_after_moot(*st.watch, *st.over, *st.clock);
        if (outcome == cap_outcome::timed_out) {
            if (!moot)
                break;
        } else if (outcome == cap_outcome::solved) {
            raise_bound(st, result.best_score, false);
            result.optimal = true;
        } else if (r + 1 < rounds.size()) {
            // No numbering has this round: the bound moves on to the next round.
            raise_bound(st, {rounds[r + 1], least_sum_at(*st.problem, st.least, rounds[r + 1])});
        }
    }
}

// The step that the status line names while threads search: the cap of the climb
// from the bound, and the jobs.
void show_jobs(search_clock& clock, int cap, int jobs)
{
    if (clock.status == nullptr)
        return;
    std::string& phase = clock.status->phase;
    phase.clear();
    if (cap >= 0)
        phase = "cap " + std::to_string(cap) + ": search, ";
    phase += std::to_string(jobs) + " jobs";
}

// A thread's copy of the search's clock: the same start and limit, halted by the
// flag given; the status line and the interrupt stay with the waiting thread.
search_clock thread_clock(const search_clock& clock, const std::atomic<bool>* halt)
{
    search_clock copy = clock;
    copy.progress = nullptr;
    copy.status = nullptr;
    copy.stop = nullptr;
    copy.halt = halt;
    return copy;
}

// The limits of each of the two searches of caps that run at once: half the
// memory for sets and states each.
search_limits split_limits(search_limits limits)
{
    limits.set_bytes /= 2;
    limits.total_sets /= 2;
    limits.memo_bytes /= 2;
    return limits;
}

// What the helper threads share with the climb.
void fill_helper(helper& base, const solve_state& climb, const std::vector<int>& rounds)
{
    base.problem = climb.problem;
    base.rounds = &rounds;
    base.least = climb.least;
    base.symmetric = climb.symmetric;
    base.limits = climb.limits;
    base.shared = climb.shared;
    base.clock = *climb.clock;
}

// Until `done`: redraws the status line and passes an interrupt on to the climb
// and the helpers.
void wait_for_climb(solve_state& st, const std::atomic<bool>& done, cap_watch& watch, portfolio& pf,
                    int jobs)
{
    search_clock& clock = *st.clock;
    std::unique_lock<std::mutex> hold(st.shared->lock);
    while (!done) {
        show_jobs(clock, watch.cap, jobs);
        if (time_is_up(clock) && stop_requested(clock))
            watch.halt = pf.over = true;
        st.shared->changed.wait_for(hold, std::chrono::duration<double>(watch_interval));
    }
}

// The climb of the caps with the descent and the restarts beside it, each in a
// thread of its own, while this thread waits for the climb.
void solve_in_threads(solve_state& st, const std::vector<int>& rounds, bool cut, int jobs)
{
    cap_watch watch;
    search_clock climb_clock = thread_clock(*st.clock, &watch.halt);
    portfolio pf;
    solve_state climb = st;
    climb.limits = split_limits(st.limits);
    climb.limits.jobs = jobs_for_pass(jobs);
    climb.clock = &climb_clock;
    climb.watch = &watch;
    climb.over = &pf.over;
    st.shared->watches.push_back(&watch);
    helper base;
    fill_helper(base, climb, rounds);
    start_portfolio(pf, base, jobs);
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread climber([&] {
        try {
            settle_start(climb, rounds, cut);
            climb_caps(climb, rounds);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> end(climb.shared->lock);
        done = true;
        climb.shared->changed.notify_all();
    });
    wait_for_climb(st, done, watch, pf, jobs);
    climber.join();
    stop_portfolio(pf);
    if (failure)
        std::rethrow_exception(failure);
    st.result = climb.result;
    st.tied = climb.tied;
    sync(st);
}

// The tie rule: of the numberings of the proven score, the one written is the
// first that the cap's search finds alone, on sets made and priced the same way
// whatever ran before, so that a proven numbering does not hang on the jobs or
// the machine's speed. With no time left for it, the one found stands.
void break_tie(solve_state& st, const std::vector<int>& rounds)
{
    const numbering_problem& p = *st.problem;
    search_clock& clock = *st.clock;
    const score best = st.result.best_score;
    if (sum_saturated(best) || time_is_up(clock))
        return;
    show_cap_phase(clock, static_cast<int>(best.round), "ties", best);
    const int cap = static_cast<int>(best.round);
    // The pass along the tables, aimed just above the proven sum, finds the same
    // numbering however many threads share it.
    if (!st.tied.empty() && numbering_score(p, st.tied) == best) {
        st.result.best = st.tied;
        return;
    }
    if (st.tables.tables != 0) {
        const pass_answer a = pass_cap(p, st.tables, cap, best.sum + 1,
                                       {st.limits.pass_states, st.limits.jobs}, clock);
        if (a.verdict == pass_verdict::found && numbering_score(p, a.numbering) == best) {
            st.result.best = a.numbering;
            return;
        }
    }
    cap_sets cs;
    if (prepare_cap(cs, p, cap, compatriot_rounds(p, rounds), st.limits, clock) != cap_fit::fits)
        return;
    cs = price_cap(std::move(cs), best.sum, st.limits.thorough_prices, clock);
    const cap_search_options options =
        cap_options(cs, best.sum + 1, true, st.limits.memo_bytes, st.symmetric);
    const cap_result first = search_cap(cs, options, clock, nullptr);
    if (first.found && !first.timed_out && numbering_score(p, first.best) == best)
        st.result.best = first.best;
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
    open_incumbent(shared, p, start_bound(p, least, rounds), start, clock, report, shown);
    solve_state st;
    st.problem = &p;
    st.least = least;
    st.limits = limits;
    st.clock = &clock;
    st.shared = &shared;
    sync(st);
    // The start is the greedy tries' best, the same whatever the jobs: proven
    // there, it stands.
    const bool proven_at_start = proven(st.result);
    if (!proven_at_start) {
        st.symmetric = rotation_keeps_meetings(p);
        st.tables = find_table_rotation(p);
    }
    if (proven_at_start) {
        st.result.optimal = true;
    } else if (limits.jobs < 2) {
        settle_start(st, rounds, cut);
        climb_caps(st, rounds);
    } else {
        solve_in_threads(st, rounds, cut, limits.jobs);
    }
    solver_result& result = st.result;
    if (result.optimal && !proven_at_start)
        break_tie(st, rounds);
    result.limited = shared.limited;
    if (result.optimal)
        report_optimal(report, result.best_score, elapsed_seconds(clock), result.limited);
    else
        report_unproven(report, result.best_score, result.bound, stop_requested(clock),
                        result.limited);
    return result;
}
