#include "roster_problem.h"

#include <algorithm>

namespace {

int group_of_pair(const numbering_problem& p, const pair& q)
{
    return p.group_of[static_cast<std::size_t>(q.first)];
}

}  // namespace

void make_roster_problem(roster_problem& rp, const schedule& s, const roster& r)
{
    const std::size_t ngroups = s.info.groupsize.size();
    std::vector<std::vector<int>> pairs_per_group;
    rp.countries.clear();
    for (int c = 0; c < r.ncountries; ++c) {
        const country& k = r.countries[c];
        std::vector<int> pairs(ngroups, 0);
        for (const pair* q = k.pairs; q != nullptr; q = q->next) {
            // The group is the one whose range the pair has (an empty group shares
            // its first number with the next one, not its last).
            int first = 1;
            for (std::size_t g = 0; g < ngroups; ++g) {
                if (q->first == first && q->last == first + s.info.groupsize[g] - 1) {
                    ++pairs[g];
                    break;
                }
                first += s.info.groupsize[g];
            }
        }
        pairs_per_group.push_back(pairs);
        if (k.npairs >= 2)
            rp.countries.push_back(&k);
    }
    rp.problem = make_problem(s, pairs_per_group);
}

owner_table owners_of_best(const roster_problem& rp, const roster& r)
{
    const numbering_problem& p = rp.problem;
    owner_table owner(static_cast<std::size_t>(p.npairs) + 1, single_owner);
    for (int k = 1; k <= p.npairs; ++k) {
        const country* home = r.bestnumbering[static_cast<std::size_t>(k)]->country;
        const auto at = std::find(rp.countries.begin(), rp.countries.end(), home);
        if (at != rp.countries.end())
            owner[static_cast<std::size_t>(k)] = static_cast<int>(at - rp.countries.begin());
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
        pair* q = r.bestnumbering[static_cast<std::size_t>(k)];
        const auto at = std::find(rp.countries.begin(), rp.countries.end(), q->country);
        if (at != rp.countries.end())
            of_country[static_cast<std::size_t>(at - rp.countries.begin())].push_back(q);
        else
            singles[static_cast<std::size_t>(group_of_pair(p, *q))].push_back(q);
    }
    // Each group's pairs of a country fill its numbers in that group in order.
    std::vector<std::size_t> next_single(p.groups.size(), 0);
    std::vector<std::vector<std::size_t>> next_of(rp.countries.size(),
                                                  std::vector<std::size_t>(p.groups.size(), 0));
    for (int k = 1; k <= p.npairs; ++k) {
        const auto g = static_cast<std::size_t>(p.group_of[static_cast<std::size_t>(k)]);
        const int c = owner[static_cast<std::size_t>(k)];
        pair* q = nullptr;
        if (c == single_owner) {
            q = singles[g][next_single[g]++];
        } else {
            std::vector<pair*>& list = of_country[static_cast<std::size_t>(c)];
            std::size_t& next = next_of[static_cast<std::size_t>(c)][g];
            while (static_cast<std::size_t>(group_of_pair(p, *list[next])) != g)
                ++next;
            q = list[next++];
        }
        r.bestnumbering[static_cast<std::size_t>(k)] = q;
    }
}
