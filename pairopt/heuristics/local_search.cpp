// The local search's swaps within a group and deals of two countries' numbers,
// after the conflict walk, each resumable where the clock cut it.
#include "pairopt/heuristics/local_search.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "pairopt/core/fixed.h"
#include "pairseat/random.h"

namespace {

// Swaps of the first pair of a swap between two readings of the clock.
constexpr int swaps_per_clock_reading = 16;

// A country's numbers, and for each its two latest rounds against the others (the
// partner of the latest kept), so that the country's latest round without one of
// its numbers costs one pass over the numbers, not one over every two of them.
struct held_numbers {
    std::vector<int> numbers;
    std::vector<int> first, first_with, second;
    int latest = 0;
};

void refresh(const schedule& s, held_numbers& h)
{
    const std::size_t k = h.numbers.size();
    h.first.assign(k, 0);
    h.first_with.assign(k, 0);
    h.second.assign(k, 0);
    h.latest = 0;
    for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = 0; j < k; ++j) {
            if (i == j)
                continue;
            const int r = play_in_round(s, h.numbers[i], h.numbers[j]);
            if (r > h.first[i]) {
                h.second[i] = h.first[i];
                h.first[i] = r;
                h.first_with[i] = h.numbers[j];
            } else if (r > h.second[i]) {
                h.second[i] = r;
            }
        }
    for (int r : h.first)
        h.latest = std::max(h.latest, r);
}

// The country's latest round once its number `from` moves to `to`.
int latest_after_move(const schedule& s, const held_numbers& h, int from, int to)
{
    int latest = 0;
    for (std::size_t i = 0; i < h.numbers.size(); ++i) {
        const int k = h.numbers[i];
        if (k == from)
            continue;
        latest = std::max(latest, h.first_with[i] != from ? h.first[i] : h.second[i]);
        latest = std::max(latest, play_in_round(s, k, to));
    }
    return latest;
}

std::vector<held_numbers> held_by_country(const numbering_problem& p, const owner_table& owner)
{
    std::vector<std::vector<int>> numbers = numbers_per_country(p, owner);
    std::vector<held_numbers> held(numbers.size());
    for (std::size_t c = 0; c < held.size(); ++c) {
        held[c].numbers = std::move(numbers[c]);
        refresh(*p.sched, held[c]);
    }
    return held;
}

// The score of the latest rounds of every country, with the countries ca and cb
// (either may be single_owner) at new_a and new_b instead.
score score_with(const std::vector<held_numbers>& held, int ca, int new_a, int cb, int new_b)
{
    score result;
    for (std::size_t c = 0; c < held.size(); ++c) {
        const auto country = static_cast<int>(c);
        result = with_country(result, country == ca   ? new_a
                                      : country == cb ? new_b
                                                      : held[c].latest);
    }
    return result;
}

// The score once pair numbers a and b trade owners.
score score_of_swap(const numbering_problem& p, const std::vector<held_numbers>& held,
                    const owner_table& owner, int a, int b)
{
    const int ca = owner[at(a)], cb = owner[at(b)];
    const int new_a = ca == single_owner ? 0 : latest_after_move(*p.sched, held[at(ca)], a, b);
    const int new_b = cb == single_owner ? 0 : latest_after_move(*p.sched, held[at(cb)], b, a);
    return score_with(held, ca, new_a, cb, new_b);
}

void make_swap(const numbering_problem& p, std::vector<held_numbers>& held, owner_table& owner,
               int a, int b)
{
    const int ca = owner[at(a)], cb = owner[at(b)];
    for (const auto& [c, from, to] : {std::tuple{ca, a, b}, std::tuple{cb, b, a}}) {
        if (c == single_owner)
            continue;
        held_numbers& h = held[at(c)];
        std::replace(h.numbers.begin(), h.numbers.end(), from, to);
        refresh(*p.sched, h);
    }
    owner[at(a)] = cb;
    owner[at(b)] = ca;
}

// Every better swap of pair a with a later pair of its group, in turn; true when
// some swap lowered the score. A pin never moves, and the numbering's moves stay
// within the limit.
bool swaps_of(const numbering_problem& p, std::vector<held_numbers>& held, owner_table& owner,
              int a, score& current, int& moves)
{
    bool improved = false;
    const group_range& range = p.groups[at(p.group_of[at(a)])];
    if (is_pinned(p, a))
        return false;
    for (int b = a + 1; b <= range.last; ++b) {
        if (owner[at(a)] == owner[at(b)] || is_pinned(p, b))
            continue;
        const int after = moves_after_swap(p, owner, moves, a, b);
        if (after > p.fixed.most_moves)
            continue;
        const score trial = score_of_swap(p, held, owner, a, b);
        if (!score_beats(trial, current))
            continue;
        make_swap(p, held, owner, a, b);
        current = trial;
        moves = after;
        improved = true;
    }
    return improved;
}

}  // namespace

score swap_pairs(const numbering_problem& p, owner_table& owner, local_walk& walk,
                 search_clock& clock)
{
    std::vector<held_numbers> held = held_by_country(p, owner);
    score current = score_with(held, single_owner, 0, single_owner, 0);
    int moves = count_moves(p, owner);
    const auto n = static_cast<std::size_t>(p.npairs);
    // Pair by pair, round and round, until every pair has been swapped in vain
    // since the last better swap, that pair again among them.
    while (walk.unswapped < n) {
        if (walk.next_swap % swaps_per_clock_reading == 0 && time_is_up(clock))
            break;
        const int a = static_cast<int>(walk.next_swap) + 1;
        walk.next_swap = (walk.next_swap + 1) % n;
        walk.unswapped = swaps_of(p, held, owner, a, current, moves) ? 0 : walk.unswapped + 1;
    }
    return current;
}

namespace {

// The most ways of dealing two countries' numbers that one pair of countries may
// try, and the most reads of the meeting table that they may take (each way costs
// one read for every two of the pairs' numbers): after the walk the deals seldom
// gain, and two large countries with ways just within the first limit would take
// a second, which a restart of the walk spends better.
constexpr std::int64_t most_deals = 200000;
constexpr std::int64_t most_deal_reads = 2000000;
// Ways of dealing between two readings of the clock: a large country's ways can
// take a while, since each costs a pass over every two of its numbers.
constexpr std::int64_t deals_per_clock_reading = 256;

std::int64_t ways_to_choose(int n, int k)
{
    std::int64_t ways = 1;
    for (int i = 1; i <= k; ++i) {
        ways = ways * (n - k + i) / i;
        if (ways > most_deals)
            return most_deals + 1;
    }
    return ways;
}

// The dealing of two countries' numbers: per group, the numbers of both, and
// which of them the first country takes, as a combination walked in order.
struct deal {
    std::size_t a = 0, b = 0;
    std::vector<int> stay_a, stay_b;     // pins of each, dealt to nobody else
    int before = 0;                      // moves of the two countries' numbers as they stand
    int room = 0;                        // moves that the dealing may make
    std::vector<std::vector<int>> pool;  // per group
    std::vector<std::vector<int>> pick;  // per group: indices into pool, ascending
    std::int64_t ways = 1;               // combinations, held at most_deals + 1
};

// Moves to the next combination (groups as digits, the last group fastest);
// false after the last.
bool next_deal(deal& d)
{
    for (std::size_t g = d.pick.size(); g-- > 0;) {
        std::vector<int>& pick = d.pick[g];
        const int n = static_cast<int>(d.pool[g].size()), k = static_cast<int>(pick.size());
        int i = k - 1;
        while (i >= 0 && pick[at(i)] == n - k + i)
            --i;
        if (i >= 0) {
            ++pick[at(i)];
            for (int j = i + 1; j < k; ++j)
                pick[at(j)] = pick[at(j - 1)] + 1;
            return true;
        }
        for (int j = 0; j < k; ++j)
            pick[at(j)] = j;
    }
    return false;
}

// The moves of the numbers given to country c.
int share_moves(const numbering_problem& p, const std::vector<int>& share, std::size_t c)
{
    int moves = 0;
    for (int k : share)
        moves += moved_to(p, k, static_cast<int>(c)) ? 1 : 0;
    return moves;
}

// The first dealing of the numbers of countries a and b, a's share in every group
// its own count there, in a numbering of `moves` moves.
deal first_deal(const numbering_problem& p, const std::vector<std::vector<int>>& numbers,
                std::size_t a, std::size_t b, int moves)
{
    const std::size_t ngroups = p.groups.size();
    deal d;
    d.a = a;
    d.b = b;
    d.before = share_moves(p, numbers[a], a) + share_moves(p, numbers[b], b);
    d.room = p.fixed.most_moves - (moves - d.before);
    d.pool.assign(ngroups, {});
    d.pick.assign(ngroups, {});
    std::vector<int> need = p.countries[a];
    for (std::size_t c : {a, b})
        for (int k : numbers[c]) {
            if (!is_pinned(p, k)) {
                d.pool[at(p.group_of[at(k)])].push_back(k);
                continue;
            }
            (c == a ? d.stay_a : d.stay_b).push_back(k);
            need[at(p.group_of[at(k)])] -= c == a ? 1 : 0;
        }
    for (std::size_t g = 0; g < ngroups; ++g) {
        for (int j = 0; j < need[g]; ++j)
            d.pick[g].push_back(j);
        d.ways *= ways_to_choose(static_cast<int>(d.pool[g].size()), need[g]);
        d.ways = std::min(d.ways, most_deals + 1);
    }
    return d;
}

// The two countries' numbers under the dealing at hand.
void split_deal(const deal& d, std::vector<int>& mine, std::vector<int>& theirs)
{
    mine = d.stay_a;
    theirs = d.stay_b;
    for (std::size_t g = 0; g < d.pool.size(); ++g) {
        std::size_t next = 0;
        for (std::size_t i = 0; i < d.pool[g].size(); ++i) {
            if (next < d.pick[g].size() && d.pick[g][next] == static_cast<int>(i)) {
                mine.push_back(d.pool[g][i]);
                ++next;
            } else {
                theirs.push_back(d.pool[g][i]);
            }
        }
    }
}

struct best_deal {
    score reached;
    std::vector<int> mine;  // the first country's numbers
    int latest_a = 0, latest_b = 0;
    int moves = 0;  // of the two countries' numbers so dealt
};

// The best dealing of all (of those tried before the time is up), the other
// countries' score given; reached stays at `current` when none beats it.
best_deal deal_best(const numbering_problem& p, deal& d, score others, score current,
                    search_clock& clock)
{
    best_deal best;
    best.reached = current;
    std::vector<int> mine, theirs;
    std::int64_t tried = 0;
    do {
        if (++tried % deals_per_clock_reading == 0 && time_is_up(clock))
            break;
        split_deal(d, mine, theirs);
        const int moves = share_moves(p, mine, d.a) + share_moves(p, theirs, d.b);
        if (moves > d.room)
            continue;
        const int ra = latest_round(*p.sched, mine), rb = latest_round(*p.sched, theirs);
        const score trial = with_country(with_country(others, ra), rb);
        if (score_beats(trial, best.reached))
            best = {trial, mine, ra, rb, moves};
    } while (next_deal(d));
    return best;
}

// The score of every country but a and b.
score others_score(const std::vector<int>& latest, std::size_t a, std::size_t b)
{
    score others;
    for (std::size_t c = 0; c < latest.size(); ++c)
        if (c != a && c != b)
            others = with_country(others, latest[c]);
    return others;
}

// Deals the numbers of a and b out: a's share to a, the rest to b, which keeps
// them in the order they stood.
void make_deal(owner_table& owner, std::vector<std::vector<int>>& numbers, std::size_t a,
               std::size_t b, const std::vector<int>& mine)
{
    std::vector<int> all = numbers[a];
    all.insert(all.end(), numbers[b].begin(), numbers[b].end());
    numbers[a] = mine;
    numbers[b].clear();
    for (int k : all) {
        const bool to_a = std::find(mine.begin(), mine.end(), k) != mine.end();
        owner[at(k)] = static_cast<int>(to_a ? a : b);
        if (!to_a)
            numbers[b].push_back(k);
    }
}

// The i-th pair of countries (a, b), a < b, in the order (0, 1), (0, 2), ..., (1, 2), ...
std::pair<std::size_t, std::size_t> nth_pair(std::size_t i, std::size_t ncountries)
{
    std::size_t a = 0;
    while (i >= ncountries - a - 1) {
        i -= ncountries - a - 1;
        ++a;
    }
    return {a, a + 1 + i};
}

// Per country, the latest round in which two of its numbers meet.
std::vector<int> latest_per_country(const schedule& s, const std::vector<std::vector<int>>& numbers)
{
    std::vector<int> latest(numbers.size());
    for (std::size_t c = 0; c < numbers.size(); ++c)
        latest[c] = latest_round(s, numbers[c]);
    return latest;
}

}  // namespace

score deal_pairs(const numbering_problem& p, owner_table& owner, local_walk& walk,
                 search_clock& clock)
{
    // The countries' numbers stay in the order the deals left them, so that a
    // walk cut short deals on as one never cut.
    if (walk.numbers.empty())
        walk.numbers = numbers_per_country(p, owner);
    std::vector<std::vector<int>>& numbers = walk.numbers;
    const std::size_t ncountries = numbers.size();
    std::vector<int> latest = latest_per_country(*p.sched, numbers);
    score current = numbering_score(p, owner);
    int moves = count_moves(p, owner);
    const std::size_t npairs = ncountries * (ncountries - std::min<std::size_t>(ncountries, 1)) / 2;
    // Pair by pair in the order (0, 1), (0, 2), ..., (1, 2), ..., round and round,
    // until a whole round of them deals no better.
    for (; walk.unimproved < npairs; ++walk.unimproved) {
        if (time_is_up(clock))
            return current;
        const auto [a, b] = nth_pair(walk.next_pair, ncountries);
        walk.next_pair = (walk.next_pair + 1) % npairs;
        deal d = first_deal(p, numbers, a, b, moves);
        const auto dealt = static_cast<std::int64_t>(numbers[a].size() + numbers[b].size());
        if (d.ways > most_deals || d.ways * dealt * dealt / 2 > most_deal_reads)
            continue;
        const best_deal best = deal_best(p, d, others_score(latest, a, b), current, clock);
        if (time_is_up(clock)) {
            // Cut short: this pair is dealt again on the next call.
            walk.next_pair = (walk.next_pair + npairs - 1) % npairs;
            return current;
        }
        if (!score_beats(best.reached, current))
            continue;
        make_deal(owner, numbers, a, b, best.mine);
        latest[a] = best.latest_a;
        latest[b] = best.latest_b;
        moves += best.moves - d.before;
        current = best.reached;
        walk.unimproved = 0;
        walk.dealt = true;
    }
    return current;
}

score improve_numbering(const numbering_problem& p, owner_table& owner, search_clock& clock)
{
    local_walk walk;
    return improve_numbering(p, owner, walk, clock);
}

namespace {

// The swaps and deals in turn, from where the walk stands, until neither lowers
// the score; false when the time ran out first. (The caller has just read the
// clock: a slice of a few readings must still deal one pair of countries.)
bool swap_and_deal(const numbering_problem& p, owner_table& owner, local_walk& walk,
                   search_clock& clock)
{
    for (;;) {
        if (!walk.swapped) {
            swap_pairs(p, owner, walk, clock);
            if (time_is_up(clock))
                return false;
            walk.swapped = true;
            walk.next_pair = walk.unimproved = 0;
            walk.dealt = false;
            walk.numbers.clear();
        }
        deal_pairs(p, owner, walk, clock);
        if (time_is_up(clock))
            return false;
        walk.swapped = false;
        walk.next_swap = walk.unswapped = 0;
        // A round of pairs with no better deal ends the descent, unless some deal
        // since the swaps opens new swaps.
        if (!walk.dealt)
            return true;
    }
}

}  // namespace

score improve_numbering(const numbering_problem& p, owner_table& owner, local_walk& walk,
                        search_clock& clock)
{
    if (!walk.started) {
        start_conflict_walk(walk.conflicts, p, owner, walk.seed);
        walk.started = true;
    }
    while (!walk.settled && !time_is_up(clock)) {
        conflict_walk& w = walk.conflicts;
        if (w.phase != walk_phase::done) {
            walk_conflicts(w, clock);
            owner = w.best;
            if (w.phase != walk_phase::done)
                break;
            walk.descent_from = w.best_score;
        }
        if (!swap_and_deal(p, owner, walk, clock))
            break;
        // What the descent gained may open new caps to the walk. A walk that has
        // nothing to lower (no compatriots meet) ends at once, and the descent
        // then starts from its own score, or it would start again for ever.
        if (score_beats(numbering_score(p, owner), walk.descent_from)) {
            restart_sum_walk(w, owner);
            walk.descent_from = w.best_score;
        } else {
            walk.settled = true;
        }
    }
    return numbering_score(p, owner);
}

score improve_for(const numbering_problem& p, owner_table& owner, local_walk& walk,
                  search_clock& clock, double seconds)
{
    const double limit = clock.limit;
    clock.limit = std::min(limit, elapsed_seconds(clock) + seconds);
    const score reached = improve_numbering(p, owner, walk, clock);
    clock.limit = limit;
    return reached;
}

owner_table perturb_numbering(const numbering_problem& p, const owner_table& owner,
                              std::uint64_t seed, int strength)
{
    owner_table perturbed = owner;
    int moves = count_moves(p, perturbed);
    random_generator random;
    seed_random(random, seed);
    for (int trade = 0; trade < strength && p.npairs > 0; ++trade) {
        const int a = 1 + random_below(random, p.npairs);
        const group_range& g = p.groups[at(p.group_of[at(a)])];
        const int b = g.first + random_below(random, g.last - g.first + 1);
        const int after = moves_after_swap(p, perturbed, moves, a, b);
        if (is_pinned(p, a) || is_pinned(p, b) || after > p.fixed.most_moves)
            continue;
        std::swap(perturbed[at(a)], perturbed[at(b)]);
        moves = after;
    }
    return perturbed;
}
