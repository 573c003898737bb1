#include "pairopt/core/parts.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "common/fatal.h"
#include "common/index.h"
#include "common/score.h"

namespace {

// One deal under way: the set's numbers by index, which of them may share a
// part, and the cheapest deal so far. A set holds at most 64 numbers. The rows
// are flat, as a deal is made for every set of a cap.
struct deal {
    const std::vector<std::vector<int>>* parts = nullptr;
    std::size_t count = 0;
    std::size_t ngroups = 0;
    std::vector<int> group;               // per index, the number's group
    std::vector<int> round;               // per two indices, their meeting's round
    std::vector<std::uint64_t> near;      // per index, the indices within the cap of it
    std::vector<std::uint64_t> in_group;  // per group, its indices
    std::vector<int> need_from;           // per part and group: the pairs of it and later parts
    std::vector<int> left;                // per part and group: its pairs still to place
    std::vector<int> first;               // per part: the index of its lowest number
    std::vector<char> as_before;          // per part: of the make-up of the part before it
    std::vector<std::uint64_t> taken, best_taken;
    std::int64_t best = most_sum_value;
};

std::uint64_t bit(int i) { return std::uint64_t{1} << static_cast<unsigned>(i); }

// The bits of a word, inline: the deal counts them at every step, and a target
// without the instruction would call out for each.
int bits_in(std::uint64_t w)
{
    w -= (w >> 1) & 0x5555555555555555U;
    w = (w & 0x3333333333333333U) + ((w >> 2) & 0x3333333333333333U);
    w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0fU;
    return static_cast<int>((w * 0x0101010101010101U) >> 56);
}

void next_part(deal& d, std::size_t j, std::uint64_t free, std::int64_t cost);

// Adds numbers to part j, in ascending order of index, from the candidates.
void grow(deal& d, std::size_t j, std::uint64_t free, std::uint64_t chosen, std::uint64_t cand,
          int remaining, int latest, std::int64_t cost)
{
    if (cost + square(latest) >= d.best)
        return;
    if (remaining == 0) {
        d.taken[j] = chosen;
        next_part(d, j + 1, free & ~chosen, cost + square(latest));
        return;
    }
    for (int available = bits_in(cand); available >= remaining; --available) {
        const int i = std::countr_zero(cand);
        cand &= cand - 1;
        int& left = d.left[j * d.ngroups + at(d.group[at(i)])];
        if (left == 0)
            continue;
        int now = latest;
        const int* row = d.round.data() + at(i) * d.count;
        for (std::uint64_t c = chosen; c != 0; c &= c - 1)
            now = std::max(now, row[std::countr_zero(c)]);
        if (chosen == 0)
            d.first[j] = i;
        --left;
        grow(d, j, free, chosen | bit(i), cand & d.near[at(i)], remaining - 1, now, cost);
        ++left;
    }
}

// Whether the free numbers leave every group enough for parts j on.
bool room_for_rest(const deal& d, std::size_t j, std::uint64_t free)
{
    for (std::size_t g = 0; g < d.ngroups; ++g)
        if (bits_in(free & d.in_group[g]) < d.need_from[j * d.ngroups + g])
            return false;
    return true;
}

void next_part(deal& d, std::size_t j, std::uint64_t free, std::int64_t cost)
{
    const std::vector<std::vector<int>>& parts = *d.parts;
    if (j == parts.size()) {
        if (cost < d.best) {
            d.best = cost;
            d.best_taken = d.taken;
        }
        return;
    }
    if (!room_for_rest(d, j, free))
        return;
    // Parts of one make-up are interchangeable: each starts above the one before.
    std::uint64_t cand = free;
    if (d.as_before[j] != 0)
        cand &= ~(bit(d.first[j - 1] + 1) - 1);
    std::copy(parts[j].begin(), parts[j].end(),
              d.left.begin() + static_cast<std::ptrdiff_t>(j * d.ngroups));
    grow(d, j, free, 0, cand, std::accumulate(parts[j].begin(), parts[j].end(), 0), 0, cost);
}

deal make_deal(const numbering_problem& p, const std::vector<std::vector<int>>& parts,
               const int* numbers, std::size_t count)
{
    if (count > 64)
        invariant_failed("a country with parts holds more than 64 numbers");
    deal d;
    d.parts = &parts;
    d.count = count;
    d.ngroups = p.groups.size();
    d.round.assign(count * count, 0);
    d.near.assign(count, 0);
    d.in_group.assign(d.ngroups, 0);
    for (std::size_t i = 0; i < count; ++i) {
        d.group.push_back(p.group_of[at(numbers[i])]);
        d.in_group[at(d.group.back())] |= bit(static_cast<int>(i));
        for (std::size_t k = 0; k < i; ++k) {
            const int r = play_in_round(*p.sched, numbers[i], numbers[k]);
            d.round[i * count + k] = d.round[k * count + i] = r;
            if (r <= p.parts.cap) {
                d.near[i] |= bit(static_cast<int>(k));
                d.near[k] |= bit(static_cast<int>(i));
            }
        }
    }
    d.need_from.assign((parts.size() + 1) * d.ngroups, 0);
    for (std::size_t j = parts.size(); j-- > 0;)
        for (std::size_t g = 0; g < d.ngroups; ++g)
            d.need_from[j * d.ngroups + g] = d.need_from[(j + 1) * d.ngroups + g] + parts[j][g];
    d.left.assign(parts.size() * d.ngroups, 0);
    d.first.assign(parts.size(), 0);
    d.as_before.assign(parts.size(), 0);
    for (std::size_t j = 1; j < parts.size(); ++j)
        d.as_before[j] = parts[j] == parts[j - 1] ? 1 : 0;
    d.taken.assign(parts.size(), 0);
    const std::uint64_t all = count == 64 ? ~std::uint64_t{0} : bit(static_cast<int>(count)) - 1;
    next_part(d, 0, all, 0);
    return d;
}

}  // namespace

bool part_order(const std::vector<int>& a, const std::vector<int>& b)
{
    const int sa = std::accumulate(a.begin(), a.end(), 0);
    const int sb = std::accumulate(b.begin(), b.end(), 0);
    return sa != sb ? sa > sb : a > b;
}

void give_parts(numbering_problem& p, std::vector<std::vector<std::vector<int>>> of_country,
                int cap)
{
    if (of_country.size() != p.countries.size())
        invariant_failed("parts are given for another count of countries");
    std::size_t parts = 0;
    for (const auto& country : of_country)
        parts += country.size();
    p.parts.of_country = std::move(of_country);
    p.parts.cap = cap;
    // Above every sum of the parts at any cap, so that the countries' sum comes
    // first and a sum of the weighted problem reads the same at every cap.
    p.parts.weight = saturating_add(
        saturating_times(static_cast<std::int64_t>(parts), square(meeting_rounds(p).back())), 1);
    make_classes(p);
}

std::int64_t set_cost(const numbering_problem& p, std::size_t c, const int* numbers,
                      std::size_t count, int latest)
{
    if (p.parts.of_country.empty())
        return square(latest);
    const auto& parts = p.parts.of_country[at(p.classes[c].members.front())];
    const deal d = make_deal(p, parts, numbers, count);
    if (d.best == most_sum_value)
        return refused_set;
    return saturating_add(saturating_times(square(latest), p.parts.weight), d.best);
}

std::int64_t least_set_cost(const numbering_problem& p, int round)
{
    return saturating_times(square(round), p.parts.weight);
}

std::vector<std::vector<int>> deal_to_parts(const numbering_problem& p, int country,
                                            const std::vector<int>& numbers)
{
    const auto& parts = p.parts.of_country[at(country)];
    const deal d = make_deal(p, parts, numbers.data(), numbers.size());
    if (d.best == most_sum_value)
        return {};
    std::vector<std::vector<int>> dealt(parts.size());
    for (std::size_t j = 0; j < parts.size(); ++j)
        for (std::uint64_t t = d.best_taken[j]; t != 0; t &= t - 1)
            dealt[j].push_back(numbers[at(std::countr_zero(t))]);
    return dealt;
}
