#include "pairopt/roster_problem.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "common/fatal.h"

namespace {

int group_of_pair(const numbering_problem& p, const pair& q) { return p.group_of[at(q.first)]; }

// The group whose range the pair has (an empty group shares its first number
// with the next one, not its last); -1 for none.
int group_of_range(const schedule& s, const pair& q)
{
    int first = 1;
    for (std::size_t g = 0; g < s.info.groupsize.size(); ++g) {
        if (q.first == first && q.last == first + s.info.groupsize[g] - 1)
            return static_cast<int>(g);
        first += s.info.groupsize[g];
    }
    return -1;
}

// The index of the pair's country among the problem's countries, or single_owner.
int owner_of(const roster_problem& rp, const pair& q)
{
    const auto found = std::find(rp.countries.begin(), rp.countries.end(), q.country);
    return found == rp.countries.end() ? single_owner
                                       : static_cast<int>(found - rp.countries.begin());
}

}  // namespace

namespace {

// The owner of every kept number: the country of the pair that keeps it.
owner_table kept_owners(const roster_problem& rp, const schedule& s, const roster& r,
                        const kept_numbers& kept)
{
    if (kept.number.empty())
        return {};
    const int n = std::accumulate(s.info.groupsize.begin(), s.info.groupsize.end(), 0);
    owner_table owner(at(n) + 1, no_pin);
    std::size_t i = 0;
    for (const pair& q : r.pairs) {
        const int k = kept.number[i++];
        if (k != 0)
            owner[at(k)] = owner_of(rp, q);
    }
    return owner;
}

}  // namespace

void make_roster_problem(roster_problem& rp, const schedule& s, const roster& r,
                         const kept_numbers& kept)
{
    std::vector<std::vector<int>> pairs_per_group;
    rp.countries.clear();
    for (int c = 0; c < r.ncountries; ++c) {
        const country& k = r.countries[c];
        std::vector<int> pairs(s.info.groupsize.size(), 0);
        for (const pair* q = k.pairs; q != nullptr; q = q->next) {
            const int g = group_of_range(s, *q);
            if (g >= 0)
                ++pairs[at(g)];
        }
        pairs_per_group.push_back(pairs);
        if (k.npairs >= 2)
            rp.countries.push_back(&k);
    }
    rp.kept_owner = kept_owners(rp, s, r, kept);
    rp.problem = make_problem(s, pairs_per_group, {{}, rp.kept_owner, kept.most_moves});
}

owner_table owners_of_best(const roster_problem& rp, const roster& r)
{
    const numbering_problem& p = rp.problem;
    owner_table owner(at(p.npairs) + 1, single_owner);
    for (int k = 1; k <= p.npairs; ++k) {
        const pair* q = r.bestnumbering[at(k)];
        if (q == nullptr)
            invariant_failed("the search starts from no numbering: pair number " +
                             std::to_string(k) + " is free");
        owner[at(k)] = owner_of(rp, *q);
    }
    return owner;
}

void save_owners(const roster_problem& rp, roster& r, const owner_table& owner)
{
    const numbering_problem& p = rp.problem;
    // The pairs of every country, and of every group's one-pair countries, in the
    // order of the numbers they hold now.
    std::vector<std::vector<pair*>> of_country(rp.countries.size());
    std::vector<std::vector<pair*>> singles(p.groups.size());
    for (int k = 1; k <= p.npairs; ++k) {
        pair* q = r.bestnumbering[at(k)];
        const int c = owner_of(rp, *q);
        (c == single_owner ? singles[at(group_of_pair(p, *q))] : of_country[at(c)]).push_back(q);
    }
    // Each group's pairs of a country fill its numbers in that group in order.
    std::vector<std::size_t> next_single(p.groups.size(), 0);
    std::vector<std::vector<std::size_t>> next_of(rp.countries.size(),
                                                  std::vector<std::size_t>(p.groups.size(), 0));
    for (int k = 1; k <= p.npairs; ++k) {
        const int g = p.group_of[at(k)];
        const int c = owner[at(k)];
        std::vector<pair*>& list = c == single_owner ? singles[at(g)] : of_country[at(c)];
        std::size_t& next = c == single_owner ? next_single[at(g)] : next_of[at(c)][at(g)];
        while (next < list.size() && group_of_pair(p, *list[next]) != g)
            ++next;
        if (next == list.size())
            invariant_failed("the numbering gives pair number " + std::to_string(k) +
                             " to a country without a pair left in its group");
        r.bestnumbering[at(k)] = list[next++];
    }
}
