#include "pairopt/core/parts.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "common/fatal.h"
#include "common/index.h"
#include "common/score.h"

namespace {

// One deal under way, the set's numbers taken in order, each given to a part
// with room for it in its group and within the cap of the part's numbers, or
// left alone: every part's latest round so far counts in the cost at once,
// which cuts a deal that cannot beat the best early. A set holds at most 64
// numbers; the rows are flat, as a deal is made for every set of a cap.
struct deal {
    std::size_t count = 0;
    std::size_t ngroups = 0;
    std::size_t nparts = 0;
    std::vector<int> group;               // per index, the number's group
    std::vector<int> forced;              // per index, the part pinned, alone_part or no_pin
    std::vector<int> round;               // per two indices, their meeting's round
    std::vector<std::uint64_t> near;      // per index, the indices within the cap of it
    std::vector<std::uint64_t> in_group;  // per group, its indices
    std::vector<int> left;                // per part and group: its pairs still to place
    std::vector<int> alone;               // per group: numbers that no part takes, still to place
    std::vector<char> as_before;          // per part: of the make-up of the part before it
    std::vector<std::uint64_t> taken;     // per part: its numbers so far
    std::vector<std::uint64_t> within;    // per part: the indices within the cap of all of them
    std::vector<int> latest;              // per part: its latest round so far
    std::vector<std::uint64_t> best_taken;
    std::int64_t best = most_sum_value;
};

std::uint64_t bit(std::size_t i) { return std::uint64_t{1} << i; }

// The bits of a word, inline: the deal counts them at every step, and a target
// without the instruction would call out for each.
int bits_in(std::uint64_t w)
{
    w -= (w >> 1) & 0x5555555555555555U;
    w = (w & 0x3333333333333333U) + ((w >> 2) & 0x3333333333333333U);
    w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0fU;
    return static_cast<int>((w * 0x0101010101010101U) >> 56);
}

// Whether every part begun can still be filled from the numbers after index i
// that are within the cap of all its numbers.
bool parts_can_fill(const deal& d, std::size_t i)
{
    const std::uint64_t after = i + 1 >= 64 ? 0 : ~(bit(i + 1) - 1);
    for (std::size_t j = 0; j < d.nparts; ++j) {
        if (d.taken[j] == 0)
            continue;
        for (std::size_t g = 0; g < d.ngroups; ++g) {
            const int left = d.left[j * d.ngroups + g];
            if (left > 0 && bits_in(d.within[j] & d.in_group[g] & after) < left)
                return false;
        }
    }
    return true;
}

void place_from(deal& d, std::size_t i, std::int64_t cost);

// Number i given to part j, and the numbers after it placed.
void give(deal& d, std::size_t i, std::size_t j, std::int64_t cost)
{
    int now = d.latest[j];
    const int* row = d.round.data() + i * d.count;
    for (std::uint64_t c = d.taken[j]; c != 0; c &= c - 1)
        now = std::max(now, row[std::countr_zero(c)]);
    const std::int64_t after = cost - square(d.latest[j]) + square(now);
    if (after >= d.best)
        return;
    const int was = d.latest[j];
    const std::uint64_t within = d.within[j];
    int& left = d.left[j * d.ngroups + at(d.group[i])];
    --left;
    d.taken[j] |= bit(i);
    d.within[j] &= d.near[i];
    d.latest[j] = now;
    if (parts_can_fill(d, i))
        place_from(d, i + 1, after);
    ++left;
    d.taken[j] &= ~bit(i);
    d.within[j] = within;
    d.latest[j] = was;
}

void place_from(deal& d, std::size_t i, std::int64_t cost)
{
    if (cost >= d.best)
        return;
    if (i == d.count) {
        d.best = cost;
        d.best_taken = d.taken;
        return;
    }
    const auto g = at(d.group[i]);
    const int forced = d.forced[i];
    for (std::size_t j = 0; j < d.nparts; ++j) {
        if (forced != no_pin && forced != static_cast<int>(j))
            continue;
        // Parts of one make-up are interchangeable: they begin in their order.
        if (d.left[j * d.ngroups + g] == 0 || (d.within[j] & bit(i)) == 0 ||
            (d.taken[j] == 0 && d.as_before[j] != 0 && d.taken[j - 1] == 0))
            continue;
        give(d, i, j, cost);
    }
    if (d.alone[g] > 0 && (forced == no_pin || forced == alone_part)) {
        --d.alone[g];
        if (parts_can_fill(d, i))
            place_from(d, i + 1, cost);
        ++d.alone[g];
    }
}

deal make_deal(const numbering_problem& p, const std::vector<std::vector<int>>& parts,
               const int* numbers, std::size_t count)
{
    if (count > 64)
        invariant_failed("a country with parts holds more than 64 numbers");
    deal d;
    d.count = count;
    d.ngroups = p.groups.size();
    d.nparts = parts.size();
    d.round.assign(count * count, 0);
    d.near.assign(count, 0);
    d.in_group.assign(d.ngroups, 0);
    d.alone.assign(d.ngroups, 0);
    for (std::size_t i = 0; i < count; ++i) {
        d.group.push_back(p.group_of[at(numbers[i])]);
        d.forced.push_back(p.parts.pinned_part.empty() ? no_pin
                                                       : p.parts.pinned_part[at(numbers[i])]);
        d.in_group[at(d.group.back())] |= bit(i);
        ++d.alone[at(d.group.back())];
        for (std::size_t k = 0; k < i; ++k) {
            const int r = play_in_round(*p.sched, numbers[i], numbers[k]);
            d.round[i * count + k] = d.round[k * count + i] = r;
            if (r <= p.parts.cap) {
                d.near[i] |= bit(k);
                d.near[k] |= bit(i);
            }
        }
    }
    d.left.assign(d.nparts * d.ngroups, 0);
    // A part with a number pinned to it is interchangeable with none.
    std::vector<char> pinned(d.nparts, 0);
    for (int f : d.forced)
        if (f >= 0)
            pinned[at(f)] = 1;
    d.as_before.assign(d.nparts, 0);
    for (std::size_t j = 0; j < d.nparts; ++j) {
        d.as_before[j] =
            j > 0 && parts[j] == parts[j - 1] && pinned[j] == 0 && pinned[j - 1] == 0 ? 1 : 0;
        for (std::size_t g = 0; g < d.ngroups; ++g) {
            d.left[j * d.ngroups + g] = parts[j][g];
            d.alone[g] -= parts[j][g];
        }
    }
    if (std::any_of(d.alone.begin(), d.alone.end(), [](int n) { return n < 0; }))
        return d;
    d.taken.assign(d.nparts, 0);
    d.within.assign(d.nparts, ~std::uint64_t{0});
    d.latest.assign(d.nparts, 0);
    place_from(d, 0, 0);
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
                int cap, std::vector<int> pinned_part)
{
    if (of_country.size() != p.countries.size())
        invariant_failed("parts are given for another count of countries");
    std::size_t parts = 0;
    for (const auto& country : of_country)
        parts += country.size();
    p.parts.of_country = std::move(of_country);
    p.parts.cap = cap;
    p.parts.pinned_part = std::move(pinned_part);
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
    const std::int64_t own = saturating_times(square(latest), p.parts.weight);
    if (parts.empty())
        return own;
    const deal d = make_deal(p, parts, numbers, count);
    if (d.best == most_sum_value)
        return refused_set;
    return saturating_add(own, d.best);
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
