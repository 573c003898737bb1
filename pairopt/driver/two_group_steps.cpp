#include "pairopt/driver/two_group_steps.h"

#include <algorithm>
#include <cstdint>

#include "pairopt/heuristics/hunt.h"
#include "pairopt/heuristics/local_search.h"
#include "pairopt/incumbent/search_report.h"
#include "pairopt/two_groups/table_pass.h"
#include "pairopt/two_groups/window_bound.h"

namespace {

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

// Runs work() on the climb's jobs, the restarts waiting meanwhile as restarts.h
// says, until it returns or throws.
template <typename Work>
auto holding_restarts(climb_state& st, Work work)
{
    struct release {
        std::atomic<bool>& passing;
        ~release() { passing = false; }
    };
    thread_board& board = *st.facts.board;
    board.pass_since = elapsed_seconds(*st.clock);
    board.passing = true;
    const release done{board.passing};
    return work();
}

// Swaps within the cap from the best, the numbering they reach improved and
// offered as the best.
void hunt_numbering(climb_state& st, int cap)
{
    show_cap_phase(*st.clock, cap, "hunt", st.result.bound);
    owner_table hunted = st.result.best;
    const numbering_problem& p = *st.facts.problem;
    if (!hunt_within_cap(p, hunted, cap, st.facts.limits.hunt_trials,
                         static_cast<std::uint64_t>(cap), *st.clock))
        return;
    improve_numbering(p, hunted, *st.clock);
    take_numbering(st, hunted);
}

// One pass along the tables at the cap, aimed below `below`.
pass_answer pass_once(climb_state& st, int cap, std::int64_t below)
{
    show_cap_phase(*st.clock, cap, "tables", st.result.bound);
    const search_facts& f = st.facts;
    return holding_restarts(st, [&] {
        const pass_limits limits{f.limits.pass_states, f.limits.jobs, pass_shapes::any, 0,
                                 &f.board->short_of_threads};
        return pass_cap(*f.problem, f.tables, cap, below, limits, *st.clock);
    });
}

// What a pass that found a numbering or bounded the sum tells the climb.
std::optional<climb_step> take_pass(climb_state& st, int cap, const pass_answer& a)
{
    if (a.verdict == pass_verdict::found) {
        take_numbering(st, a.numbering);
        st.tied = a.numbering;
        return climb_step::solved;
    }
    if (a.verdict == pass_verdict::bound)
        raise_bound(st, {cap, a.least_sum});
    return std::nullopt;
}

// A numbering within the cap first, by the hunt, when none is known yet: aimed
// at its sum, the pass keeps far fewer states than aimed at the cap's largest.
// Again whenever the helpers have posted a better one above the cap since, which
// the hunt may take within it: two groups of 100 in countries of 17 were proven
// in 47 s, against 30 s, when the best of round 19 came after the hunt at round 18.
void hunt_anew(climb_state& st, int cap, score& hunted_from)
{
    sync(st);
    if (st.result.best_score.round > cap && st.result.best_score != hunted_from) {
        hunted_from = st.result.best_score;
        hunt_numbering(st, cap);
    }
}

// A cap with no numbering known is passed once aimed at its largest sum: a cap
// with none at all ends early whatever the aim (two groups of 100 in countries of
// 17: 3 s at round 17 so, 12 s aimed low first). True when that pass decided
// what the climb does, which `step` then holds (nothing: the windows and the sets
// go on); false when the aims from the bound go on.
bool pass_unheld(climb_state& st, int cap, std::optional<climb_step>& step)
{
    if (st.result.best_score.round == cap)
        return false;
    const pass_answer a = pass_once(st, cap, most_sum(*st.facts.problem, cap) + 1);
    if (a.verdict == pass_verdict::unknown)
        return false;
    step = a.verdict == pass_verdict::none ? climb_step::empty : take_pass(st, cap, a);
    return true;
}

// The pass along the tables: it decides the cap alone, or raises the bound of its
// sum for the search to go on from; nothing when it does not cover the cap or ran
// out of room. After a first pass (pass_unheld) the pass aims low, just above the
// bound, and higher each time that it proves the bound, since the states that it
// keeps grow fast with the sum aimed at; at most just above the best's sum, so
// that a best that is already the least comes back as the pass's own numbering,
// the one that the tie rule writes.
std::optional<climb_step> pass_tables(climb_state& st, int cap)
{
    score hunted_from = no_limit;
    hunt_anew(st, cap, hunted_from);
    if (std::optional<climb_step> first; pass_unheld(st, cap, first))
        return first;
    const numbering_problem& p = *st.facts.problem;
    for (std::int64_t step = pass_first_step;; step += step / 2) {
        hunt_anew(st, cap, hunted_from);
        const bool held = st.result.best_score.round == cap;
        const std::int64_t top = (held ? st.result.best_score.sum : most_sum(p, cap)) + 1;
        // An aim that would leave only the best's own sum above it aims at the
        // best too: the one pass then proves it and gives the tie rule its numbering.
        std::int64_t below = st.result.bound.sum + step;
        if (below + 1 >= top)
            below = top;
        const pass_answer a = pass_once(st, cap, below);
        if (a.verdict == pass_verdict::none && below == top)
            return held ? climb_step::solved : climb_step::empty;
        if (a.verdict != pass_verdict::none)
            return a.verdict == pass_verdict::unknown ? std::nullopt : take_pass(st, cap, a);
        raise_bound(st, {cap, below});
    }
}

// The bound of the windows, on a cap that the pass did not decide and that holds
// the best numbering: it raises the bound of the cap's sum, and so proves the
// best when it reaches the best's sum. Below the best round the sets prove caps
// empty, and a second or so per cap would only delay them.
std::optional<climb_step> bound_windows(climb_state& st, int cap)
{
    sync(st);
    if (st.result.best_score.round != cap)
        return std::nullopt;
    const search_facts& f = st.facts;
    const std::int64_t target = st.result.best_score.sum;
    show_cap_phase(*st.clock, cap, "windows", st.result.bound);
    const window_limits limits{f.limits.window_steps, f.limits.window_bytes, f.limits.jobs,
                               &f.board->short_of_threads};
    const std::int64_t bound = holding_restarts(
        st, [&] { return window_bound(*f.problem, f.tables, cap, target, limits, *st.clock); });
    if (bound == no_window_bound)
        return std::nullopt;
    raise_bound(st, {cap, std::min(bound, target)});
    if (bound >= target)
        return climb_step::solved;
    return std::nullopt;
}

// On a movement of blocks_tables or more, the pass along the tables over
// numberings in which each country holds consecutive tables in each group
// (table_pass.h): a quick search for a better numbering, not a proof. Its beam
// keeps few states at first, and four times as many again while a beam that
// left states out found a better one. On two groups of 100 in 12 countries of 2
// to 45 pairs it found 44/6684 within a second, where the other searches stood
// at 44/7735 and reached 44/6794 to 44/6924 in 60 s; in 14 countries of 7 to 25,
// 24/3306 at once, where they reached 24/3441 in 60 s.
void pass_blocks(climb_state& st, int cap)
{
    const search_facts& f = st.facts;
    if (f.tables.tables < blocks_tables)
        return;
    const numbering_problem& p = *f.problem;
    pass_limits limits{f.limits.pass_states, f.limits.jobs, pass_shapes::blocks, first_beam,
                       &f.board->short_of_threads};
    for (; limits.beam <= f.limits.pass_states / 16; limits.beam *= 4) {
        sync(st);
        const bool held = st.result.best_score.round == cap;
        const std::int64_t below = held ? st.result.best_score.sum : most_sum(p, cap) + 1;
        show_cap_phase(*st.clock, cap, "blocks", st.result.bound);
        const pass_answer a = holding_restarts(
            st, [&] { return pass_cap(p, f.tables, cap, below, limits, *st.clock); });
        if (a.verdict != pass_verdict::found)
            return;
        take_numbering(st, a.numbering);
        if (!a.narrowed)
            return;
    }
}

}  // namespace

std::optional<climb_step> two_group_steps(climb_state& st, int cap)
{
    if (st.facts.tables.tables == 0)
        return std::nullopt;
    pass_blocks(st, cap);
    if (const std::optional<climb_step> passed = pass_tables(st, cap))
        return passed;
    return bound_windows(st, cap);
}
