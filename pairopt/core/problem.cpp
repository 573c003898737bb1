// The problem made from the schedule and the countries, and the facts of the
// meeting table that every part of the search reads.
#include "pairopt/core/problem.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "common/fatal.h"
#include "pairopt/core/fixed.h"

namespace {

// The groups of consecutive numbers, every number of a group at first left to
// the one-pair countries.
void make_groups(numbering_problem& p, const schedule& s)
{
    p.group_of.assign(at(s.npairs) + 1, -1);
    int first = 1;
    for (int size : s.info.groupsize) {
        const auto g = static_cast<int>(p.groups.size());
        p.groups.push_back({first, first + size - 1});
        for (int k = first; k < first + size; ++k)
            p.group_of[at(k)] = g;
        p.singles.push_back(size);
        first += size;
    }
}

// The countries of two or more pairs, whose numbers the one-pair countries lose.
void add_countries(numbering_problem& p, const std::vector<std::vector<int>>& country_pairs)
{
    const std::size_t ngroups = p.groups.size();
    for (const std::vector<int>& pairs : country_pairs) {
        if (pairs.size() != ngroups)
            invariant_failed("a country is given for " + std::to_string(pairs.size()) +
                             " groups, the schedule has " + std::to_string(ngroups));
        const int total = std::accumulate(pairs.begin(), pairs.end(), 0);
        for (std::size_t g = 0; g < ngroups; ++g) {
            if (pairs[g] < 0)
                invariant_failed("a country has a negative count of pairs");
            p.singles[g] -= total >= 2 ? pairs[g] : 0;
        }
        if (total >= 2)
            p.countries.push_back(pairs);
    }
}

// Refuses a group that has more pairs than pair numbers.
void check_group_room(const numbering_problem& p,
                      const std::vector<std::vector<int>>& country_pairs)
{
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        int one_pair = 0;
        for (const std::vector<int>& pairs : country_pairs)
            if (std::accumulate(pairs.begin(), pairs.end(), 0) == 1)
                one_pair += pairs[g];
        if (p.singles[g] < one_pair)
            invariant_failed("group " + std::to_string(g + 1) +
                             " has more pairs than pair numbers");
        // Numbers that no pair of the roster claims are left to nobody; the roster
        // reader never leaves any, and the problem treats them as one-pair countries.
    }
}

// A country with a pin, or with kept numbers while the moves are limited, is no
// longer interchangeable with the others of its make-up: it is a class alone.
std::vector<char> marked_countries(const numbering_problem& p)
{
    std::vector<char> marked(p.countries.size(), 0);
    for (const std::vector<int>* table : {&p.fixed.pinned, &p.fixed.kept})
        for (std::size_t k = 1; k < table->size(); ++k)
            if ((*table)[k] >= 0)
                marked[at((*table)[k])] = 1;
    return marked;
}

}  // namespace

// Classes of interchangeable countries, largest countries first: they are the
// most constrained. Countries with parts are interchangeable only with the same
// parts.
void make_classes(numbering_problem& p)
{
    const std::vector<char> marked = marked_countries(p);
    const auto parts_of = [&](int c) {
        return p.parts.of_country.empty() ? std::vector<std::vector<int>>{}
                                          : p.parts.of_country[at(c)];
    };
    p.classes.clear();
    for (int c = 0; c < static_cast<int>(p.countries.size()); ++c) {
        const std::vector<int>& need = p.countries[at(c)];
        auto same = std::find_if(p.classes.begin(), p.classes.end(), [&](const country_class& k) {
            return marked[at(c)] == 0 && marked[at(k.members.front())] == 0 && k.need == need &&
                   parts_of(c) == parts_of(k.members.front());
        });
        if (same == p.classes.end()) {
            p.classes.push_back({need, std::accumulate(need.begin(), need.end(), 0), {}});
            same = p.classes.end() - 1;
        }
        same->members.push_back(c);
    }
    // (Ties keep the order of the countries' first members, for the same result on every platform.)
    std::sort(p.classes.begin(), p.classes.end(),
              [](const country_class& a, const country_class& b) {
                  return a.size != b.size ? a.size > b.size : a.members.front() < b.members.front();
              });
}

numbering_problem make_problem(const schedule& s,
                               const std::vector<std::vector<int>>& country_pairs,
                               const fixed_numbers& fixed)
{
    numbering_problem p;
    p.fixed = fixed;
    p.sched = &s;
    p.npairs = s.npairs;
    make_groups(p, s);
    add_countries(p, country_pairs);
    check_group_room(p, country_pairs);
    settle_fixed(p);
    make_classes(p);
    return p;
}

int latest_round(const schedule& s, const std::vector<int>& numbers)
{
    int latest = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        for (std::size_t j = i + 1; j < numbers.size(); ++j)
            latest = std::max(latest, play_in_round(s, numbers[i], numbers[j]));
    return latest;
}

std::vector<std::vector<int>> numbers_per_country(const numbering_problem& p,
                                                  const owner_table& owner)
{
    std::vector<std::vector<int>> numbers(p.countries.size());
    for (int k = 1; k <= p.npairs; ++k)
        if (owner[at(k)] != single_owner)
            numbers[at(owner[at(k)])].push_back(k);
    return numbers;
}

score numbering_score(const numbering_problem& p, const owner_table& owner)
{
    score result;
    for (const std::vector<int>& held : numbers_per_country(p, owner))
        result = with_country(result, latest_round(*p.sched, held));
    return result;
}

namespace {

// Rounds up to this many are marked in a table, one flag a round; beyond it (a
// table of rounds in the hundreds of millions) the meeting rounds are sorted.
constexpr int most_marked_rounds = 1 << 20;

// The rounds in which some two pairs meet, marked round by round; false when a
// meeting lies past the last round, where the table cannot mark it.
bool mark_rounds(const numbering_problem& p, int last, std::vector<int>& rounds)
{
    std::vector<char> met(at(last) + 1, 0);
    for (int a = 1; a <= p.npairs; ++a)
        for (int b = a + 1; b <= p.npairs; ++b) {
            const int r = play_in_round(*p.sched, a, b);
            if (r < 0 || r > last)
                return false;
            met[at(r)] = 1;
        }
    for (int r = 1; r <= last; ++r)
        if (met[at(r)] != 0)
            rounds.push_back(r);
    return true;
}

}  // namespace

std::vector<int> meeting_rounds(const numbering_problem& p)
{
    std::vector<int> rounds{0};
    const int last = p.sched->info.rounds;
    if (last >= 0 && last <= most_marked_rounds && mark_rounds(p, last, rounds))
        return rounds;
    rounds.assign(1, 0);
    for (int a = 1; a <= p.npairs; ++a)
        for (int b = a + 1; b <= p.npairs; ++b)
            rounds.push_back(play_in_round(*p.sched, a, b));
    std::sort(rounds.begin(), rounds.end());
    rounds.erase(std::unique(rounds.begin(), rounds.end()), rounds.end());
    return rounds;
}

std::int64_t most_sum(const numbering_problem& p, int cap)
{
    const auto countries = static_cast<std::int64_t>(p.countries.size());
    return std::min(saturating_times(countries, square(cap)), most_sum_value - 1);
}

int next_round(const std::vector<int>& rounds, int round)
{
    const auto after = std::upper_bound(rounds.begin(), rounds.end(), round);
    return after == rounds.end() ? round : *after;
}

int round_below(const std::vector<int>& rounds, int round)
{
    const auto at_or_after = std::lower_bound(rounds.begin(), rounds.end(), round);
    return at_or_after == rounds.begin() ? -1 : *(at_or_after - 1);
}
