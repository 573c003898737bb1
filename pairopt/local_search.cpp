/*
 * Improves a complete numbering by local search, editing the caller's owner table in place. The
 * score is the latest round in which two numbers of one country meet, then the sum over countries
 * of each one's latest round squared. One search swaps two numbers of a group, and the other pools
 * the numbers of two countries and tries the ways of dealing them out again; the last function
 * alternates the two until neither helps. Changes stay within groups, so each country keeps its
 * count in every group. The result is a local best, with no proof that a better numbering does not
 * exist.
 */
#include "local_search.h"

#include <algorithm>
#include <tuple>

namespace {

// Widened to 64 bits before the multiplication, so that the product cannot overflow an int.
std::int64_t square(int round) { return static_cast<std::int64_t>(round) * round; }

// A country's numbers, and for each its two latest rounds against the others (the
// partner of the latest kept), so that the country's latest round without one of
// its numbers costs one pass over the numbers, not one over every two of them.
struct held_numbers {
    // A swap replaces a number where it stands, so the list need not stay ascending.
    std::vector<int> numbers;
    // Parallel to numbers; a country with one number has 0 in all three, as it meets nobody.
    std::vector<int> first, first_with, second;
    int latest = 0;
};

// Rebuilds everything from h.numbers, so it must follow every change to that list before
// latest_after_move reads the rest.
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
                // The old latest becomes the runner-up before it is overwritten. Meetings in
                // rounds 3, 7 and 5 give first and second as 3 and 0, then 7 and 3, then 7 and 5.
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
    // Stays 0 when `from` is the country's one number. The caller must ensure that `to` is not
    // already in the list.
    int latest = 0;
    for (std::size_t i = 0; i < h.numbers.size(); ++i) {
        const int k = h.numbers[i];
        if (k == from)
            continue;
        // Losing `from` takes away one partner, so a number whose latest meeting was with `from`
        // falls back to its second latest, and any other keeps its latest.
        latest = std::max(latest, h.first_with[i] != from ? h.first[i] : h.second[i]);
        latest = std::max(latest, play_in_round(s, k, to));
    }
    return latest;
}

}  // namespace

// Takes each improving swap as soon as it is found and scans again until a full pass finds none.
// Every accepted swap strictly lowers the score, so no numbering comes back and the loop must end.
round_sum improve_by_swaps(const numbering_problem& p, owner_table& owner, search_clock& clock)
{
    const schedule& s = *p.sched;
    const std::size_t ncountries = p.countries.size();
    std::vector<held_numbers> held(ncountries);
    // Numbers of single_owner enter no list and add nothing to the score.
    for (int k = 1; k <= p.npairs; ++k)
        if (owner[static_cast<std::size_t>(k)] != single_owner)
            held[static_cast<std::size_t>(owner[static_cast<std::size_t>(k)])].numbers.push_back(k);
    round_sum current;
    for (held_numbers& h : held) {
        refresh(s, h);
        current.round = std::max(current.round, h.latest);
        current.sum += square(h.latest);
    }
    bool improved = true;
    while (improved && !time_is_up(clock)) {
        improved = false;
        for (int a = 1; a <= p.npairs; ++a) {
            // Leaves the pass early; the outer loop then tests the clock again and stops even if
            // this pass improved something.
            if (a % 16 == 0 && time_is_up(clock))
                break;
            const group_range& range =
                p.groups[static_cast<std::size_t>(p.group_of[static_cast<std::size_t>(a)])];
            // Starting above a tries each two numbers once a pass, and stopping at range.last
            // keeps the swap within the group.
            for (int b = a + 1; b <= range.last; ++b) {
                // Read again for every b, because an accepted swap changes the owner of a.
                const int ca = owner[static_cast<std::size_t>(a)],
                          cb = owner[static_cast<std::size_t>(b)];
                // Besides saving work, this gives latest_after_move its precondition: the number
                // moving in is not yet held by that country.
                if (ca == cb)
                    continue;
                round_sum trial = current;
                int new_a = 0, new_b = 0;
                if (ca != single_owner) {
                    const held_numbers& h = held[static_cast<std::size_t>(ca)];
                    new_a = latest_after_move(s, h, a, b);
                    // The sum can be adjusted by difference: a latest round going from 6 to 4
                    // changes it by 16 - 36 = -20.
                    trial.sum += square(new_a) - square(h.latest);
                }
                if (cb != single_owner) {
                    const held_numbers& h = held[static_cast<std::size_t>(cb)];
                    new_b = latest_after_move(s, h, b, a);
                    trial.sum += square(new_b) - square(h.latest);
                }
                // A maximum cannot be adjusted that way, since the country that set it may be the
                // one that improved, so it is taken afresh over every country.
                trial.round = 0;
                for (std::size_t c = 0; c < ncountries; ++c) {
                    int r = held[c].latest;
                    if (static_cast<int>(c) == ca)
                        r = new_a;
                    else if (static_cast<int>(c) == cb)
                        r = new_b;
                    trial.round = std::max(trial.round, r);
                }
                if (!better(trial, current))
                    continue;
                for (const auto& [c, from, to] : {std::tuple{ca, a, b}, std::tuple{cb, b, a}}) {
                    if (c == single_owner)
                        continue;
                    held_numbers& h = held[static_cast<std::size_t>(c)];
                    std::replace(h.numbers.begin(), h.numbers.end(), from, to);
                    refresh(s, h);
                }
                owner[static_cast<std::size_t>(a)] = cb;
                owner[static_cast<std::size_t>(b)] = ca;
                current = trial;
                improved = true;
            }
        }
    }
    return current;
}

namespace {

// The most ways of dealing two countries' numbers that one pair of countries may try.
constexpr std::int64_t most_deals = 200000;

std::int64_t ways_to_choose(int n, int k)
{
    // After step i this holds the ways to choose i from n - k + i, so the division is exact: for 5
    // and 2 it goes 4, then 4 * 5 / 2 = 10. These values do not fall as i grows, so stopping past
    // the limit is sound and avoids overflow.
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
    std::vector<std::vector<int>> pool;  // per group
    std::vector<std::vector<int>> pick;  // per group: indices into pool, ascending
};

// Moves to the next combination (groups as digits, the last group fastest);
// false after the last.
bool next_deal(deal& d)
{
    for (std::size_t g = d.pick.size(); g-- > 0;) {
        std::vector<int>& pick = d.pick[g];
        const int n = static_cast<int>(d.pool[g].size()), k = static_cast<int>(pick.size());
        int i = k - 1;
        // Skips the indices already at their highest place. With 4 in the pool, {0, 3} has its
        // last index at the end, so the first one steps up and the next follows it: {1, 2}.
        while (i >= 0 && pick[static_cast<std::size_t>(i)] == n - k + i)
            --i;
        if (i >= 0) {
            ++pick[static_cast<std::size_t>(i)];
            for (int j = i + 1; j < k; ++j)
                pick[static_cast<std::size_t>(j)] = pick[static_cast<std::size_t>(j - 1)] + 1;
            return true;
        }
        // This group is used up, or picks nothing: it returns to its first combination and the
        // group before it advances.
        for (int j = 0; j < k; ++j)
            pick[static_cast<std::size_t>(j)] = j;
    }
    return false;
}

}  // namespace

// Looks at every deal between two countries before changing anything, which can find exchanges of
// several numbers that no single improving swap leads to.
round_sum improve_by_pairs(const numbering_problem& p, owner_table& owner, search_clock& clock)
{
    const schedule& s = *p.sched;
    const std::size_t ncountries = p.countries.size();
    const std::size_t ngroups = p.groups.size();
    std::vector<std::vector<int>> numbers(ncountries);
    for (int k = 1; k <= p.npairs; ++k)
        if (owner[static_cast<std::size_t>(k)] != single_owner)
            numbers[static_cast<std::size_t>(owner[static_cast<std::size_t>(k)])].push_back(k);
    std::vector<int> latest(ncountries);
    for (std::size_t c = 0; c < ncountries; ++c)
        latest[c] = latest_round(s, numbers[c]);
    round_sum current = numbering_score(p, owner);
    bool improved = true;
    std::vector<int> mine, theirs, best_mine;
    while (improved && !time_is_up(clock)) {
        improved = false;
        // The clock is tested between pairs of countries, not between deals, so most_deals also
        // limits how far a pair can run over time.
        for (std::size_t a = 0; a < ncountries; ++a)
            for (std::size_t b = a + 1; b < ncountries && !time_is_up(clock); ++b) {
                deal d;
                d.pool.assign(ngroups, {});
                d.pick.assign(ngroups, {});
                std::int64_t ways = 1;
                for (int k : numbers[a])
                    d.pool[static_cast<std::size_t>(p.group_of[static_cast<std::size_t>(k)])]
                        .push_back(k);
                for (int k : numbers[b])
                    d.pool[static_cast<std::size_t>(p.group_of[static_cast<std::size_t>(k)])]
                        .push_back(k);
                for (std::size_t g = 0; g < ngroups; ++g) {
                    const int need = p.countries[a][g];
                    for (int j = 0; j < need; ++j)
                        d.pick[g].push_back(j);
                    ways *= ways_to_choose(static_cast<int>(d.pool[g].size()), need);
                    // Capped after each group so that the product stays within 64 bits. Choosing
                    // 10 of 20 gives 184756 ways and passes; a second group with 2 ways makes
                    // 369512, and the pair is skipped.
                    ways = std::min(ways, most_deals + 1);
                }
                if (ways > most_deals)
                    continue;
                // The other countries' latest rounds stay as they are.
                int others = 0;
                std::int64_t others_sum = current.sum -
                                          static_cast<std::int64_t>(latest[a]) * latest[a] -
                                          static_cast<std::int64_t>(latest[b]) * latest[b];
                for (std::size_t c = 0; c < ncountries; ++c)
                    if (c != a && c != b)
                        others = std::max(others, latest[c]);
                round_sum best = current;
                int best_a = 0, best_b = 0;
                // The picks already hold the first combination, so it is scored before the first
                // advance.
                do {
                    mine.clear();
                    theirs.clear();
                    for (std::size_t g = 0; g < ngroups; ++g) {
                        std::size_t next = 0;
                        for (std::size_t i = 0; i < d.pool[g].size(); ++i) {
                            // Picks ascend, so one cursor splits the pool: from {3, 8, 12} with
                            // picks {0, 2}, the first country gets 3 and 12 and the second gets 8.
                            if (next < d.pick[g].size() && d.pick[g][next] == static_cast<int>(i)) {
                                mine.push_back(d.pool[g][i]);
                                ++next;
                            } else {
                                theirs.push_back(d.pool[g][i]);
                            }
                        }
                    }
                    const int ra = latest_round(s, mine), rb = latest_round(s, theirs);
                    const round_sum trial{std::max({others, ra, rb}),
                                          others_sum + static_cast<std::int64_t>(ra) * ra +
                                              static_cast<std::int64_t>(rb) * rb};
                    if (better(trial, best)) {
                        best = trial;
                        best_mine = mine;
                        best_a = ra;
                        best_b = rb;
                    }
                } while (next_deal(d));
                if (!better(best, current))
                    continue;
                // Deal them out: the first country's numbers, the rest to the second.
                for (int k : numbers[a])
                    owner[static_cast<std::size_t>(k)] = static_cast<int>(b);
                // Must come after the loop that gives the first country's old numbers to the
                // second, or the numbers it keeps would be lost.
                for (int k : best_mine)
                    owner[static_cast<std::size_t>(k)] = static_cast<int>(a);
                // Copied before numbers[a] is overwritten, since the second country's new list is
                // drawn from both old ones.
                std::vector<int> all = numbers[a];
                all.insert(all.end(), numbers[b].begin(), numbers[b].end());
                numbers[a] = best_mine;
                numbers[b].clear();
                for (int k : all)
                    if (owner[static_cast<std::size_t>(k)] == static_cast<int>(b))
                        numbers[b].push_back(k);
                latest[a] = best_a;
                latest[b] = best_b;
                current = best;
                improved = true;
            }
    }
    return current;
}

round_sum improve_numbering(const numbering_problem& p, owner_table& owner, search_clock& clock)
{
    round_sum reached = improve_by_swaps(p, owner, clock);
    for (;;) {
        const round_sum dealt = improve_by_pairs(p, owner, clock);
        // Dealing that brings no gain leaves the table as the swaps left it, so `reached` still
        // describes it. Once time is up the dealing returns the score unchanged, which ends this
        // loop too.
        if (!better(dealt, reached))
            return reached;
        reached = improve_by_swaps(p, owner, clock);
    }
}
