/*
 * Keeps a partly or fully placed table together with its score, so that a change costs only the
 * values it touches. Every change of a value's latest round goes through one helper, which keeps
 * the sum of squares, the round counts and the top round in step. Placing and taking back work as
 * a stack, while swapping recomputes what removal may have lowered. Scores are then read straight
 * from the stored tops and sums.
 */
#include "pairopt/levelled/level_state.h"

#include <algorithm>

#include "common/index.h"

namespace {

bool moved(const levelled_problem& p, int k, int u)
{
    return !p.kept.empty() && p.kept[at(k)] != no_pin && p.kept[at(k)] != u;
}

// Compares every two numbers, since after a removal the old latest round may no longer apply;
// fewer than two numbers give 0.
std::int64_t latest_of(const levelled_problem& p, const std::vector<int>& numbers)
{
    std::int64_t latest = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        for (std::size_t j = i + 1; j < numbers.size(); ++j)
            latest =
                std::max<std::int64_t>(latest, play_in_round(*p.sched, numbers[i], numbers[j]));
    return latest;
}

// A value's latest round changes, and its level's sum and round counts with it.
void set_latest(level_state& st, std::size_t l, int v, std::int64_t latest)
{
    std::int64_t& now = st.latest[l][at(v)];
    // Only the difference is added: a latest round going from 5 to 7 adds 49 - 25 = 24. The old
    // round in now is needed here and for the counts, so it is overwritten last.
    st.sums[l] = saturating_add(st.sums[l], square(latest) - square(now));
    std::vector<int>& counts = st.at_round[l];
    --counts[static_cast<std::size_t>(now)];
    ++counts[static_cast<std::size_t>(latest)];
    now = latest;
    std::int64_t& top = st.top[l];
    top = std::max(top, latest);
    // When the one value at round 9 drops to 4 and the next highest is at 6, top walks down from 9
    // to 6. It stops at 0 when no value has a later round.
    while (top > 0 && counts[static_cast<std::size_t>(top)] == 0)
        --top;
}

// The latest round of value v once number k has joined it.
std::int64_t with_number(const level_state& st, std::size_t l, int v, int k)
{
    // A joining number can only raise the latest round, so meeting the numbers already held is
    // enough. Call this before k is added to held.
    std::int64_t latest = st.latest[l][at(v)];
    for (int j : st.held[l][at(v)])
        latest = std::max<std::int64_t>(latest, play_in_round(*st.problem->sched, j, k));
    return latest;
}

// Takes number k out of the values of unit u and adds it to those of unit w.
void move_number(level_state& st, int k, int u, int w)
{
    const levelled_problem& p = *st.problem;
    for (std::size_t l = 0; l < p.nvalues.size(); ++l) {
        const int from = p.units[at(u)].value[l];
        const int to = p.units[at(w)].value[l];
        if (from == to)
            continue;
        if (from != alone_at_level) {
            std::vector<int>& numbers = st.held[l][at(from)];
            numbers.erase(std::find(numbers.begin(), numbers.end(), k));
            set_latest(st, l, from, latest_of(p, numbers));
        }
        if (to != alone_at_level) {
            set_latest(st, l, to, with_number(st, l, to, k));
            st.held[l][at(to)].push_back(k);
        }
    }
    // Counts the change, not the state: a kept number returning to its own unit gives 0 - 1 = -1.
    // The pairs in left are not touched here.
    st.moves += (moved(p, k, w) ? 1 : 0) - (moved(p, k, u) ? 1 : 0);
    st.units[at(k)] = w;
}

}  // namespace

level_state empty_state(const levelled_problem& p)
{
    level_state st;
    st.problem = &p;
    st.units.assign(at(p.npairs) + 1, no_unit);
    // One entry more than the rounds, because round 0 stands for a value with no meeting yet; all
    // values start there.
    const auto rounds = static_cast<std::size_t>(std::max(p.sched->info.rounds, 0)) + 1;
    for (int values : p.nvalues) {
        st.held.emplace_back(at(values));
        st.latest.emplace_back(at(values), 0);
        st.sums.push_back(0);
        st.at_round.emplace_back(rounds, 0);
        st.at_round.back()[0] = values;
        st.top.push_back(0);
    }
    for (const pair_unit& u : p.units)
        st.left.push_back(u.need);
    return st;
}

level_state full_state(const levelled_problem& p, const unit_table& units)
{
    level_state st = empty_state(p);
    // Nothing is taken back here, so one scratch buffer serves all the numbers.
    std::vector<std::int64_t> before(p.nvalues.size(), 0);
    for (int k = 1; k <= p.npairs; ++k)
        place(st, k, units[at(k)], before.data());
    return st;
}

void place(level_state& st, int k, int u, std::int64_t* before)
{
    const levelled_problem& p = *st.problem;
    for (std::size_t l = 0; l < p.nvalues.size(); ++l) {
        const int v = p.units[at(u)].value[l];
        if (v == alone_at_level)
            continue;
        // Levels where the unit stands alone leave their entry unwritten; take_back skips the same
        // levels and so does not read it.
        before[l] = st.latest[l][at(v)];
        set_latest(st, l, v, with_number(st, l, v, k));
        st.held[l][at(v)].push_back(k);
    }
    // There is no check that a pair is left in this group; the caller must have made sure.
    --st.left[at(u)][at(p.group_of[at(k)])];
    st.moves += moved(p, k, u) ? 1 : 0;
    st.units[at(k)] = u;
}

void take_back(level_state& st, int k, const std::int64_t* before)
{
    const levelled_problem& p = *st.problem;
    const int u = st.units[at(k)];
    for (std::size_t l = 0; l < p.nvalues.size(); ++l) {
        const int v = p.units[at(u)].value[l];
        if (v == alone_at_level)
            continue;
        set_latest(st, l, v, before[l]);
        // This removes k only if k was the last to join the value, so numbers must be taken back
        // in the reverse order of placing.
        st.held[l][at(v)].pop_back();
    }
    ++st.left[at(u)][at(p.group_of[at(k)])];
    st.moves -= moved(p, k, u) ? 1 : 0;
    st.units[at(k)] = no_unit;
}

// Both numbers must be of the same group, or left would no longer match the units. A second call
// restores units and scores but may change the order within held, which take_back relies on.
void swap_numbers(level_state& st, int a, int b)
{
    const int ua = st.units[at(a)];
    const int ub = st.units[at(b)];
    move_number(st, a, ua, ub);
    move_number(st, b, ub, ua);
}

level_scores state_scores(const level_state& st)
{
    level_scores scores;
    for (std::size_t l = 0; l < st.sums.size(); ++l)
        scores.push_back({st.top[l], st.sums[l]});
    return scores;
}

bool state_beats(const level_state& st, const level_scores& other)
{
    // The first level that differs decides, and a full tie is not a win.
    for (std::size_t l = 0; l < other.size(); ++l) {
        const score mine{st.top[l], st.sums[l]};
        if (!(mine == other[l]))
            return score_beats(mine, other[l]);
    }
    return false;
}
