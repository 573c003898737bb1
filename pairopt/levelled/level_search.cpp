#include "pairopt/levelled/level_search.h"

#include <algorithm>

#include "common/index.h"
#include "pairopt/levelled/level_state.h"

namespace {

struct search_run {
    const levelled_problem* problem = nullptr;
    level_state st;
    std::vector<int> order;            // the numbers in the order they are placed
    std::vector<int> twin;             // per unit: the interchangeable unit before it, or -1
    std::vector<int> started;          // per unit: numbers it holds
    std::vector<std::int64_t> before;  // per position of the order and level, for take_back
    const level_scores* bound = nullptr;
    unit_table* best = nullptr;
    level_scores* best_scores = nullptr;
    const level_reporter* reporter = nullptr;
    std::int64_t nodes = 0;
    bool stopped = false;
};

// Whether each level's values of u and w are the same value, or values that
// each holds alone with the same least round.
bool interchangeable(const levelled_problem& p, const std::vector<std::vector<int>>& holders, int u,
                     int w)
{
    const pair_unit& a = p.units[at(u)];
    const pair_unit& b = p.units[at(w)];
    if (a.need != b.need)
        return false;
    for (std::size_t l = 0; l < p.nvalues.size(); ++l) {
        const int va = a.value[l], vb = b.value[l];
        if (va == vb)
            continue;
        if (va == alone_at_level || vb == alone_at_level || holders[l][at(va)] != 1 ||
            holders[l][at(vb)] != 1 || p.least[l][at(va)] != p.least[l][at(vb)])
            return false;
    }
    return true;
}

// A unit that holds a pin or a kept number is nobody's twin.
std::vector<int> find_twins(const levelled_problem& p)
{
    std::vector<std::vector<int>> holders;
    for (int values : p.nvalues)
        holders.emplace_back(at(values), 0);
    std::vector<bool> fixed(p.units.size(), false);
    for (int k = 1; k <= p.npairs; ++k) {
        if (p.pinned[at(k)] != no_pin)
            fixed[at(p.pinned[at(k)])] = true;
        if (!p.kept.empty() && p.kept[at(k)] != no_pin)
            fixed[at(p.kept[at(k)])] = true;
    }
    for (const pair_unit& u : p.units)
        for (std::size_t l = 0; l < p.nvalues.size(); ++l)
            if (u.value[l] != alone_at_level)
                ++holders[l][at(u.value[l])];
    std::vector<int> twin(p.units.size(), -1);
    for (std::size_t u = 0; u < p.units.size(); ++u)
        for (std::size_t w = u; w-- > 0 && twin[u] < 0;)
            if (!fixed[u] && !fixed[w] &&
                interchangeable(p, holders, static_cast<int>(u), static_cast<int>(w)))
                twin[u] = static_cast<int>(w);
    return twin;
}

std::vector<int> placing_order(const levelled_problem& p)
{
    std::vector<int> order;
    for (int k = 1; k <= p.npairs; ++k)
        if (p.pinned[at(k)] != no_pin)
            order.push_back(k);
    for (int k = 1; k <= p.npairs; ++k)
        if (p.pinned[at(k)] == no_pin)
            order.push_back(k);
    return order;
}

// Level l of what is placed, each value counted at no less than its least
// round and the level at no less than its bound.
score level_bound(const search_run& run, std::size_t l)
{
    const levelled_problem& p = *run.problem;
    score total;
    for (std::size_t v = 0; v < run.st.latest[l].size(); ++v)
        total = with_country(total, std::max(run.st.latest[l][v], p.least[l][v]));
    return score_beats(total, (*run.bound)[l]) ? (*run.bound)[l] : total;
}

// Whether the branch may still beat the best: its bound, level after level,
// worked out only as far as the first level that differs.
bool may_beat(const search_run& run)
{
    const level_scores& best = *run.best_scores;
    for (std::size_t l = 0; l < best.size(); ++l) {
        const score b = level_bound(run, l);
        if (!(b == best[l]))
            return score_beats(b, best[l]);
    }
    return false;
}

bool may_place(const search_run& run, int k, int u)
{
    const levelled_problem& p = *run.problem;
    if (p.pinned[at(k)] != no_pin && p.pinned[at(k)] != u)
        return false;
    if (run.st.left[at(u)][at(p.group_of[at(k)])] == 0)
        return false;
    const int twin = run.twin[at(u)];
    return twin < 0 || run.started[at(twin)] > 0;
}

void found(search_run& run)
{
    const level_scores s = state_scores(run.st);
    if (!levels_beat(s, *run.best_scores))
        return;
    *run.best_scores = s;
    *run.best = run.st.units;
    report_level_score(*run.reporter, s, *run.best);
}

// The branches below position `pos` of the order.
void search_from(search_run& run, std::size_t pos);

void branch(search_run& run, std::size_t pos, int u)
{
    const levelled_problem& p = *run.problem;
    const int k = run.order[pos];
    std::int64_t* before = run.before.data() + pos * p.nvalues.size();
    place(run.st, k, u, before);
    ++run.started[at(u)];
    if ((p.kept.empty() || run.st.moves <= p.most_moves) && may_beat(run))
        search_from(run, pos + 1);
    --run.started[at(u)];
    take_back(run.st, k, before);
}

void search_from(search_run& run, std::size_t pos)
{
    if (run.stopped)
        return;
    if ((++run.nodes & 1023) == 0 && time_is_up(*run.reporter->clock)) {
        run.stopped = true;
        return;
    }
    if (pos == run.order.size()) {
        found(run);
        return;
    }
    const int k = run.order[pos];
    const int first = (*run.best)[at(k)];  // the best table's unit first
    if (may_place(run, k, first))
        branch(run, pos, first);
    for (int u = 0; u < static_cast<int>(run.problem->units.size()); ++u)
        if (u != first && may_place(run, k, u))
            branch(run, pos, u);
}

}  // namespace

level_search_result search_levels(const levelled_problem& p, unit_table& best,
                                  level_scores& best_scores, const level_scores& bound,
                                  const level_reporter& r)
{
    search_run run;
    run.problem = &p;
    run.st = empty_state(p);
    run.order = placing_order(p);
    run.twin = find_twins(p);
    run.started.assign(p.units.size(), 0);
    run.before.assign(run.order.size() * p.nvalues.size(), 0);
    run.bound = &bound;
    run.best = &best;
    run.best_scores = &best_scores;
    run.reporter = &r;
    if (may_beat(run))
        search_from(run, 0);
    return {!run.stopped, run.nodes};
}
