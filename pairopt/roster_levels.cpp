/*
 * Carries numberings between the roster, which puts pairs on numbers, and the levels' search,
 * which puts units on numbers. Making the levels gives every pair its unit and notes which pair
 * wants which number; the other functions use those tables to read the best numbering as units and
 * to turn units back into pairs. The tables are keyed by the pairs' addresses, so the roster's
 * pairs must stay in place from the first call to the last.
 */
#include "pairopt/roster_levels.h"

#include <string>

#include "common/fatal.h"
#include "common/index.h"

namespace {

int group_of_pair(const levelled_problem& p, const pair& q) { return p.group_of[at(q.first)]; }

// Each kept pair wants its number unless it, or the number, is pinned.
void keep_numbers(roster_levels& rl, const roster& r, const kept_numbers& kept)
{
    levelled_problem& p = rl.problem;
    if (kept.number.empty())
        return;
    p.kept.assign(at(p.npairs) + 1, no_pin);
    p.most_moves = kept.most_moves;
    // The pins must be in the wanted table by now: pinned numbers and pinned pairs keep nothing
    // here, so a kept pair written below never displaces a pin.
    const std::vector<const pair*> keeps = kept_pairs(r, rl.wanted, kept);
    for (std::size_t k = 1; k < keeps.size(); ++k)
        if (keeps[k] != nullptr) {
            p.kept[k] = rl.unit.at(keeps[k]);
            rl.wanted[k] = keeps[k];
        }
}

}  // namespace

void make_roster_levels(roster_levels& rl, const schedule& s, const roster& r,
                        const std::vector<level_values>& levels, const kept_numbers& kept)
{
    std::vector<int> first_of_line;
    for (const pair& q : r.pairs)
        first_of_line.push_back(q.first);
    std::vector<int> unit_of_line;
    rl.problem = make_levelled_problem(s, levels, first_of_line, unit_of_line);
    rl.unit.clear();
    // Units come back one per line, and the lines were the pairs in reading order, so the same
    // walk matches them up.
    std::size_t i = 0;
    for (const pair& q : r.pairs)
        rl.unit[&q] = unit_of_line[i++];
    rl.wanted = read_roster_fixes(r).pinned;
    for (std::size_t k = 1; k < rl.wanted.size(); ++k)
        if (rl.wanted[k] != nullptr)
            rl.problem.pinned[k] = rl.unit.at(rl.wanted[k]);
    keep_numbers(rl, r, kept);
}

unit_table units_of_best(const roster_levels& rl, const roster& r)
{
    unit_table units(at(rl.problem.npairs) + 1, no_unit);
    for (int k = 1; k <= rl.problem.npairs; ++k) {
        const pair* q = r.bestnumbering[at(k)];
        if (q == nullptr)
            invariant_failed("the search starts from no numbering: pair number " +
                             std::to_string(k) + " is free");
        units[at(k)] = rl.unit.at(q);
    }
    return units;
}

// Say pairs P and Q of unit 5 hold numbers 1 and 3 of one group, Q wants 2, and the table gives
// unit 5 the numbers 2 and 3. Q goes straight to 2; P waits in the unit's list for the group and
// then fills 3.
void save_units(const roster_levels& rl, roster& r, const unit_table& units)
{
    const levelled_problem& p = rl.problem;
    std::unordered_map<const pair*, int> granted;  // the pairs on the numbers they want
    for (int k = 1; k <= p.npairs; ++k) {
        const pair* q = rl.wanted[at(k)];
        if (q != nullptr && rl.unit.at(q) == units[at(k)])
            granted.emplace(q, k);
    }
    std::vector<pair*> placed(at(p.npairs) + 1, nullptr);
    // Per unit and group, the other pairs, in the order in which they stand now.
    std::vector<std::vector<std::vector<pair*>>> waiting(
        p.units.size(), std::vector<std::vector<pair*>>(at(p.ngroups)));
    for (int k = 1; k <= p.npairs; ++k) {
        pair* q = r.bestnumbering[at(k)];
        if (const auto found = granted.find(q); found != granted.end())
            placed[at(found->second)] = q;
        else
            waiting[at(rl.unit.at(q))][at(group_of_pair(p, *q))].push_back(q);
    }
    std::vector<std::vector<std::size_t>> next(p.units.size(),
                                               std::vector<std::size_t>(at(p.ngroups), 0));
    for (int k = 1; k <= p.npairs; ++k) {
        if (placed[at(k)] != nullptr)
            continue;
        const int u = units[at(k)];
        const int g = p.group_of[at(k)];
        std::size_t& n = next[at(u)][at(g)];
        // The unit has been given more numbers in this group than it has pairs waiting there.
        if (n == waiting[at(u)][at(g)].size())
            invariant_failed("the numbering gives pair number " + std::to_string(k) +
                             " to a unit without a pair left in its group");
        placed[at(k)] = waiting[at(u)][at(g)][n++];
    }
    for (int k = 1; k <= p.npairs; ++k)
        r.bestnumbering[at(k)] = placed[at(k)];
}
