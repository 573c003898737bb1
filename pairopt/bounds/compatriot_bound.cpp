// The compatriots' floor of each class, from the groups whose pairs all meet,
// and the crowded round, from greedy sets of numbers that meet late.
#include "pairopt/bounds/compatriot_bound.h"

#include <algorithm>
#include <cstdint>

#include "pairopt/core/fixed.h"

namespace {

// Whether every pair of group g meets every other pair of group h.
bool group_meets(const numbering_problem& p, std::size_t g, std::size_t h)
{
    const group_range& a = p.groups[g];
    const group_range& b = p.groups[h];
    for (int x = a.first; x <= a.last; ++x)
        for (int y = b.first; y <= b.last; ++y)
            if (x != y && play_in_round(*p.sched, x, y) == 0)
                return false;
    return true;
}

// The most compatriots that some pair of the class must meet.
int most_met(const country_class& k, const std::vector<std::vector<bool>>& meets)
{
    int most = 0;
    for (std::size_t g = 0; g < k.need.size(); ++g) {
        if (k.need[g] == 0)
            continue;
        int met = 0;
        for (std::size_t h = 0; h < k.need.size(); ++h)
            if (meets[g][h])
                met += k.need[h] - (g == h ? 1 : 0);
        most = std::max(most, met);
    }
    return most;
}

// A country with pins holds them whatever else it holds: its latest round is at
// least theirs. (A class with pins has one country.)
int pinned_round(const numbering_problem& p, const country_class& k)
{
    if (p.fixed.pinned.empty() || k.members.size() != 1)
        return 0;
    std::vector<int> pins;
    for (int x = 1; x <= p.npairs; ++x)
        if (pinned_owner(p, x) == k.members.front())
            pins.push_back(x);
    return latest_round(*p.sched, pins);
}

}  // namespace

std::vector<std::vector<bool>> groups_that_meet(const numbering_problem& p)
{
    const std::size_t n = p.groups.size();
    std::vector<std::vector<bool>> meets(n, std::vector<bool>(n, false));
    for (std::size_t g = 0; g < n; ++g)
        for (std::size_t h = 0; h < n; ++h)
            meets[g][h] = group_meets(p, g, h);
    return meets;
}

std::vector<int> compatriot_rounds(const numbering_problem& p, const std::vector<int>& rounds)
{
    const std::vector<std::vector<bool>> meets = groups_that_meet(p);
    std::vector<int> least;
    least.reserve(p.classes.size());
    for (const country_class& k : p.classes) {
        // rounds[0] is 0, so rounds[m] is the m-th round of the table.
        const auto m = static_cast<std::size_t>(most_met(k, meets));
        least.push_back(std::max(rounds[std::min(m, rounds.size() - 1)], pinned_round(p, k)));
    }
    return least;
}

namespace {

// A set of numbers that every two meet after the cap, grown from number `from` by
// taking, in the order of the numbers, every one that meets all taken so far
// after the cap; it stops growing past `most`. `met` is scratch; `reads` counts
// the cells of the meeting table read.
std::vector<int> late_meeters(const numbering_problem& p, int from, int cap, std::size_t most,
                              std::vector<int>& met, std::int64_t& reads)
{
    met.clear();
    for (int k = 1; k <= p.npairs; ++k)
        if (k != from && play_in_round(*p.sched, from, k) > cap)
            met.push_back(k);
    reads += p.npairs;
    std::vector<int> taken{from};
    for (std::size_t i = 0; i < met.size() && taken.size() <= most; ++i) {
        reads += static_cast<std::int64_t>(taken.size());
        if (std::all_of(taken.begin(), taken.end(),
                        [&](int t) { return play_in_round(*p.sched, t, met[i]) > cap; }))
            taken.push_back(met[i]);
    }
    return taken;
}

// Whether the numbers have more of themselves than owners to go to: in one group
// (its one-pair countries and the countries with pairs there), or in all their
// groups together. No two of them can then go to one country.
bool too_many(const numbering_problem& p, const std::vector<int>& numbers)
{
    std::vector<int> in_group(p.groups.size(), 0);
    for (const int k : numbers)
        ++in_group[at(p.group_of[at(k)])];
    int owners = 0;
    for (const std::vector<int>& need : p.countries) {
        bool there = false;
        for (std::size_t g = 0; g < need.size(); ++g)
            there = there || (need[g] > 0 && in_group[g] > 0);
        owners += there ? 1 : 0;
    }
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        if (in_group[g] == 0)
            continue;
        owners += p.singles[g];
        int here = p.singles[g];
        for (const std::vector<int>& need : p.countries)
            here += need[g] > 0 ? 1 : 0;
        if (in_group[g] > here)
            return true;
    }
    return static_cast<int>(numbers.size()) > owners;
}

// Whether some greedy set shows that no numbering lies within the cap. A set
// larger than all owners together grows no further, and the sets stop after
// reading the meeting table four times over, so that the start line is never
// held up long.
bool crowded(const numbering_problem& p, int cap, std::vector<int>& met)
{
    std::size_t owners = p.countries.size();
    for (const int singles : p.singles)
        owners += at(singles);
    const std::int64_t most_reads = 4 * static_cast<std::int64_t>(p.npairs) * p.npairs;
    std::int64_t reads = 0;
    for (int from = 1; from <= p.npairs && reads < most_reads; ++from)
        if (too_many(p, late_meeters(p, from, cap, owners, met, reads)))
            return true;
    return false;
}

}  // namespace

int crowded_round(const numbering_problem& p, const std::vector<int>& rounds)
{
    // A set crowded within a cap is crowded within every lower one: the highest
    // crowded cap is searched by halves, and the next round is the bound.
    std::vector<int> met;
    std::size_t lo = 0, hi = rounds.size();  // rounds[lo - 1] crowded, rounds[hi] not
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (crowded(p, rounds[mid], met))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo == 0 ? 0 : rounds[std::min(lo, rounds.size() - 1)];
}
