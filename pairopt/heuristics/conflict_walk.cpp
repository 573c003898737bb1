// The walk's steps and attempts: the round phase, then the sum phase, each
// attempt a cap to meet by trades within a few steps' patience.
#include "pairopt/heuristics/conflict_walk.h"

#include <algorithm>
#include <climits>

#include "pairopt/core/fixed.h"

namespace {

// Steps between two readings of the clock.
constexpr std::int64_t steps_per_clock_reading = 8;
// Critical numbers whose trades a step weighs: a few, from a place drawn at
// random, so that a step costs a few passes over a group whatever the conflicts.
constexpr std::size_t weighed_numbers = 4;

struct trade {
    int a = 0, b = 0;  // a's owner is a country; 0 for no trade
    int change = INT_MAX;
};

bool is_free(const conflict_walk& w, int k) { return w.frozen_until[at(k)] <= w.step; }

// Per owner (the one-pair countries last), critical number a's count in its row
// and its cap, so that the weighing reads them from a short table.
void gather_owners(conflict_walk& w, int a)
{
    const conflict_table& t = w.table;
    const std::size_t ncountries = t.numbers.size();
    w.column.resize(ncountries + 1);
    w.caps.resize(ncountries + 1);
    for (std::size_t c = 0; c < ncountries; ++c) {
        w.column[c] = meets_of(t, static_cast<int>(c), a);
        w.caps[c] = t.cap[c];
    }
    w.column[ncountries] = 0;
    w.caps[ncountries] = INT_MAX;
}

// Weighs every trade of critical number a with a number b of another owner in
// its group, from a's row of the meeting table, and keeps the best one allowed
// (ties drawn at random): a trade of a frozen number only when it leaves fewer
// conflicts than the attempt ever had.
template <typename Cell>
void weigh_row(conflict_walk& w, int a, const group_range& g, const Cell* row_a, trade& best,
               int& ties)
{
    const conflict_table& t = w.table;
    const int ca = t.owner[at(a)];
    const int cap_a = t.cap[at(ca)];
    const int singles = static_cast<int>(t.numbers.size());
    const std::int16_t* in_a = t.meets.data() + at(ca) * (at(t.problem->npairs) + 1);
    const int leaving = t.own[at(a)];
    const bool a_free = is_free(w, a);
    gather_owners(w, a);
    for (int b = g.first; b <= g.last; ++b) {
        const int cb = t.owner[at(b)];
        const int slot = cb == single_owner ? singles : cb;
        const int round = row_a[b - 1];
        const int change = in_a[b] - leaving - (round > cap_a ? 1 : 0) + w.column[at(slot)] -
                           t.own[at(b)] - (round > w.caps[at(slot)] ? 1 : 0);
        if (change > best.change || cb == ca || frozen(*t.problem, b))
            continue;
        if (!(a_free && is_free(w, b)) && t.conflicts + change >= w.fewest)
            continue;
        if (change < best.change) {
            best = {a, b, change};
            ties = 1;
        } else if (random_below(w.random, ++ties) == 0) {
            best = {a, b, change};
        }
    }
}

void weigh_trades_of(conflict_walk& w, int a, trade& best, int& ties)
{
    const numbering_problem& p = *w.table.problem;
    if (frozen(p, a))
        return;
    const group_range& g = p.groups[at(p.group_of[at(a)])];
    const schedule& s = *p.sched;
    const std::size_t row = at(a - 1) * at(s.npairs);
    if (s.narrow_meet)
        weigh_row(w, a, g, s.narrow_meet.get() + row, best, ties);
    else
        weigh_row(w, a, g, s.wide_meet.get() + row, best, ties);
}

// A trade of a critical number drawn at random with a number of its group drawn
// at random, when every trade weighed is frozen; none when the draws find no
// number of another owner.
trade random_trade(conflict_walk& w)
{
    const conflict_table& t = w.table;
    const numbering_problem& p = *t.problem;
    const int a = t.critical[at(random_below(w.random, static_cast<int>(t.critical.size())))];
    const group_range& g = p.groups[at(p.group_of[at(a)])];
    for (int draw = 0; draw < 8 && !frozen(p, a); ++draw) {
        const int b = g.first + random_below(w.random, g.last - g.first + 1);
        if (t.owner[at(b)] != t.owner[at(a)] && !frozen(p, b))
            return {a, b, 0};
    }
    return {};
}

// One step: the best trade of a few critical numbers, made, its two numbers
// frozen for a while.
void take_step(conflict_walk& w)
{
    conflict_table& t = w.table;
    const std::size_t count = t.critical.size();
    const auto first = at(random_below(w.random, static_cast<int>(count)));
    trade best;
    int ties = 0;
    for (std::size_t i = 0; i < std::min(count, weighed_numbers); ++i)
        weigh_trades_of(w, t.critical[(first + i) % count], best, ties);
    if (best.a == 0)
        best = random_trade(w);
    if (best.a != 0) {
        trade_numbers(t, best.a, best.b);
        const std::int64_t tenure =
            1 + random_below(w.random, 10) + static_cast<std::int64_t>(t.critical.size() / 4);
        w.frozen_until[at(best.a)] = w.frozen_until[at(best.b)] = w.step + tenure;
    }
    ++w.step;
    if (t.conflicts < w.fewest) {
        w.fewest = t.conflicts;
        w.since_fewest = 0;
    } else {
        ++w.since_fewest;
    }
}

void begin_attempt(conflict_walk& w)
{
    w.fewest = w.table.conflicts;
    w.since_fewest = 0;
}

enum class attempt { met, failed, cut };

// Steps until the caps are met, the attempt's patience is spent or the time is up.
attempt run_attempt(conflict_walk& w, search_clock& clock)
{
    while (w.table.conflicts > 0) {
        if (w.since_fewest >= w.patience)
            return attempt::failed;
        if (w.step % steps_per_clock_reading == 0 && time_is_up(clock))
            return attempt::cut;
        take_step(w);
    }
    return attempt::met;
}

score score_of(const std::vector<int>& latest)
{
    score result;
    for (const int round : latest)
        result = with_country(result, round);
    return result;
}

// The numbering walked, which meets its caps, as the best.
void take_best(conflict_walk& w, const std::vector<int>& latest)
{
    const score reached = score_of(latest);
    if (!score_beats(reached, w.best_score))
        return;
    w.best = w.table.owner;
    w.best_score = reached;
}

void aim_sum(conflict_walk& w);

// The walk back at the best numbering, every country capped at its latest round.
void restore_best(conflict_walk& w)
{
    const numbering_problem& p = *w.table.problem;
    w.latest.clear();
    for (const std::vector<int>& held : numbers_per_country(p, w.best))
        w.latest.push_back(latest_round(*p.sched, held));
    build_conflicts(w.table, p, w.best, w.latest);
}

void start_sum(conflict_walk& w)
{
    w.phase = walk_phase::sum;
    w.tried.assign(w.table.numbers.size(), 0);
    w.reaches.assign(w.table.numbers.size(), 1);
    w.gained = false;
    restore_best(w);
    aim_sum(w);
}

// Every country's cap in the next attempt at the round: `reach` below the best round.
std::vector<int> round_caps(const conflict_walk& w, std::size_t ncountries)
{
    return std::vector<int>(ncountries,
                            std::max(0, static_cast<int>(w.best_score.round) - w.reach));
}

// The next attempt at the round; the sum's turn once the round is 0.
void aim_round(conflict_walk& w)
{
    if (w.best_score.round == 0) {
        start_sum(w);
        return;
    }
    set_caps(w.table, round_caps(w, w.table.numbers.size()));
    begin_attempt(w);
}

// A cap met lowers the next one twice as far; after one missed, the walk tries
// one round lower again, from the numbering that missed it, until even that is
// missed.
void end_round_attempt(conflict_walk& w, bool met)
{
    if (met) {
        take_best(w, latest_rounds(w.table));
        w.reach = std::min(w.reach * 2, 1 << 20);
    } else if (w.reach == 1) {
        start_sum(w);
        return;
    } else {
        w.reach = 1;
    }
    aim_round(w);
}

// The country of the latest round among those not tried in this pass; -1 for none.
int next_lowered(const conflict_walk& w)
{
    int chosen = -1;
    for (std::size_t c = 0; c < w.latest.size(); ++c)
        if (w.tried[c] == 0 && w.latest[c] > 0 &&
            (chosen < 0 || w.latest[c] > w.latest[at(chosen)]))
            chosen = static_cast<int>(c);
    return chosen;
}

// The round's turn again after the sum gained, from the best numbering, whose
// countries now stand elsewhere; the walk ends when the sum gained nothing.
void restart_round(conflict_walk& w)
{
    if (!w.lowered_sum || w.best_score.round == 0) {
        w.phase = walk_phase::done;
        return;
    }
    w.phase = walk_phase::round;
    w.reach = 1;
    w.lowered_sum = false;
    build_conflicts(w.table, *w.table.problem, w.best, round_caps(w, w.table.numbers.size()));
    begin_attempt(w);
}

// The next attempt at the sum: the country of the latest round among those not
// tried in this pass, capped its reach below that round. A pass that gained
// nothing ends the sum's turn; a pass that did, starts another.
void aim_sum(conflict_walk& w)
{
    int chosen = next_lowered(w);
    if (chosen < 0 && w.gained) {
        std::fill(w.tried.begin(), w.tried.end(), 0);
        w.gained = false;
        chosen = next_lowered(w);
    }
    if (chosen < 0) {
        restart_round(w);
        return;
    }
    w.lowered = chosen;
    const int cap = std::max(0, w.latest[at(chosen)] - w.reaches[at(chosen)]);
    set_country_cap(w.table, chosen, cap);
    begin_attempt(w);
}

// A cap met lowers the country's next one twice as far, and one missed half as
// far from the numbering that missed it; when even one round lower is missed,
// the walk goes back to the best numbering and on to the next country.
void end_sum_attempt(conflict_walk& w, bool met)
{
    int& reach = w.reaches[at(w.lowered)];
    if (met) {
        const std::vector<int> latest = latest_rounds(w.table);
        take_best(w, latest);
        w.latest = latest;
        w.gained = true;
        w.lowered_sum = true;
        for (std::size_t c = 0; c < latest.size(); ++c)
            if (w.table.cap[c] != latest[c])
                set_country_cap(w.table, static_cast<int>(c), latest[c]);
        reach = std::min(reach * 2, 1 << 20);
    } else if (reach == 1) {
        w.tried[at(w.lowered)] = 1;
        restore_best(w);
    } else {
        reach /= 2;
    }
    aim_sum(w);
}

}  // namespace

void start_conflict_walk(conflict_walk& w, const numbering_problem& p, const owner_table& owner,
                         std::uint64_t seed)
{
    w.best = owner;
    w.best_score = numbering_score(p, owner);
    seed_random(w.random, seed);
    w.phase = walk_phase::round;
    w.step = 0;
    w.frozen_until.assign(at(p.npairs) + 1, 0);
    // Longer attempts gained little in the race's fields; shorter ones cost rounds
    // on the round robins of 64 and 80 pairs.
    w.patience = 100 + 2 * static_cast<std::int64_t>(p.npairs);
    w.reach = 1;
    w.lowered = -1;
    w.lowered_sum = false;
    build_conflicts(w.table, p, owner, round_caps(w, p.countries.size()));
    if (w.best_score.round == 0)
        start_sum(w);
    else
        begin_attempt(w);
}

void walk_conflicts(conflict_walk& w, search_clock& clock)
{
    while (w.phase != walk_phase::done) {
        const attempt outcome = run_attempt(w, clock);
        if (outcome == attempt::cut)
            return;
        if (w.phase == walk_phase::round)
            end_round_attempt(w, outcome == attempt::met);
        else
            end_sum_attempt(w, outcome == attempt::met);
    }
}

void restart_sum_walk(conflict_walk& w, const owner_table& owner)
{
    w.best = owner;
    w.best_score = numbering_score(*w.table.problem, owner);
    start_sum(w);
}
