/*
 * Improves a complete table by hill climbing with restarts from the best table. Single swaps are
 * tried and kept only when they strictly beat the current score; once none helps, a few random
 * swaps disturb the table and the climb begins again. The caller's table holds the best found so
 * far, and the working state is rebuilt from it after a failed kick.
 */
#include "pairopt/levelled/level_swaps.h"

#include "common/index.h"
#include "pairopt/levelled/level_state.h"
#include "pairseat/random.h"

namespace {

bool movable(const levelled_problem& p, int k) { return p.pinned[at(k)] == no_pin; }

// Swaps a and b when that beats `now` within the limit of moves; else leaves
// the state as it was.
bool try_swap(level_state& st, level_scores& now, int a, int b)
{
    const levelled_problem& p = *st.problem;
    // Two numbers of one unit would swap to the same table, so they are skipped before any work.
    if (st.units[at(a)] == st.units[at(b)] || !movable(p, a) || !movable(p, b))
        return false;
    swap_numbers(st, a, b);
    // An equal score is undone too, so accepted swaps cannot go round in circles.
    if ((p.kept.empty() || st.moves <= p.most_moves) && state_beats(st, now)) {
        now = state_scores(st);
        return true;
    }
    swap_numbers(st, a, b);
    return false;
}

// Swaps to a table that no single swap improves.
void settle(level_state& st, level_scores& now, search_clock& clock)
{
    const levelled_problem& p = *st.problem;
    for (bool improved = true; improved && !time_is_up(clock);) {
        improved = false;
        // Groups are runs of consecutive numbers, so the inner loop ends at the first number of
        // another group. try_swap stands before the || so that it still runs after an earlier
        // gain.
        for (int a = 1; a <= p.npairs && !time_is_up(clock); ++a)
            for (int b = a + 1; b <= p.npairs && p.group_of[at(b)] == p.group_of[at(a)]; ++b)
                improved = try_swap(st, now, a, b) || improved;
    }
}

// A few random swaps of movable numbers within groups, the limit of moves kept.
void kick(level_state& st, random_generator& g)
{
    const levelled_problem& p = *st.problem;
    // Unsuitable draws use up a try, so a kick may make fewer than three swaps, or none.
    for (int i = 0; i < 3; ++i) {
        const int a = 1 + random_value(g) % p.npairs;
        const int b = 1 + random_value(g) % p.npairs;
        if (a == b || p.group_of[at(a)] != p.group_of[at(b)] || !movable(p, a) || !movable(p, b))
            continue;
        swap_numbers(st, a, b);
        if (!p.kept.empty() && st.moves > p.most_moves)
            swap_numbers(st, a, b);
    }
}

}  // namespace

level_scores improve_by_swaps(const levelled_problem& p, unit_table& units, const level_reporter& r,
                              const swap_limits& limits)
{
    level_state st = full_state(p, units);
    const level_scores start = state_scores(st);
    level_scores best = start;
    settle(st, best, *r.clock);
    units = st.units;
    if (levels_beat(best, start))
        report_level_score(r, best, units);
    random_generator g;
    seed_random(g, limits.seed);
    // The default goal is an empty list, which no score with at least one level equals, so it does
    // not end the kicks.
    for (std::int64_t i = 0; i < limits.kicks && best != limits.goal && !time_is_up(*r.clock);
         ++i) {
        kick(st, g);
        level_scores now = state_scores(st);
        settle(st, now, *r.clock);
        if (levels_beat(now, best)) {
            best = now;
            units = st.units;
            report_level_score(r, best, units);
        } else {
            // The kick and the swaps after it are not recorded, so going back means placing the
            // best table afresh.
            st = full_state(p, units);
        }
    }
    return best;
}
