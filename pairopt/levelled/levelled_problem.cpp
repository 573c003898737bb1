/*
 * Builds the problem that the level searches work on, and scores and repairs tables for it. Lines
 * with the same value at every level are merged into one unit, which records how many pairs it
 * needs in each group. Scoring goes through all pairs of numbers from scratch and needs no running
 * state. Repair exchanges units between numbers of one group, so each unit keeps its count of
 * pairs per group.
 */
#include "pairopt/levelled/levelled_problem.h"

#include <algorithm>
#include <map>

#include "common/fatal.h"
#include "common/index.h"
#include "pairopt/core/fixed.h"

levelled_problem make_levelled_problem(const schedule& s, const std::vector<level_values>& levels,
                                       const std::vector<int>& first_of_line,
                                       std::vector<int>& unit_of_line)
{
    levelled_problem p;
    p.sched = &s;
    p.npairs = s.npairs;
    p.ngroups = static_cast<int>(s.info.groupsize.size());
    p.group_of.assign(at(s.npairs) + 1, -1);
    // Numbers start at 1 and run through the groups in order: sizes 3 and 2 put 1 to 3 in group 0
    // and 4 to 5 in group 1. The sizes may not add up to more than npairs.
    int first = 1;
    for (std::size_t g = 0; g < s.info.groupsize.size(); ++g)
        for (int i = 0; i < s.info.groupsize[g]; ++i)
            p.group_of[at(first++)] = static_cast<int>(g);
    for (const level_values& level : levels) {
        p.nvalues.push_back(static_cast<int>(level.values.size()));
        p.least.emplace_back(level.values.size(), 0);
    }
    std::map<std::vector<int>, int> index;
    unit_of_line.clear();
    for (std::size_t i = 0; i < first_of_line.size(); ++i) {
        std::vector<int> value;
        for (const level_values& level : levels)
            value.push_back(level.of_line[i]);
        // The proposed index is used only when the values are new: lines with values (0,2), (1,2),
        // (0,2) get units 0, 1, 0.
        const auto [where, added] = index.try_emplace(value, static_cast<int>(p.units.size()));
        if (added)
            p.units.push_back({value, std::vector<int>(s.info.groupsize.size(), 0)});
        ++p.units[at(where->second)].need[at(p.group_of[at(first_of_line[i])])];
        unit_of_line.push_back(where->second);
    }
    p.pinned.assign(at(s.npairs) + 1, no_pin);
    return p;
}

level_scores unit_scores(const levelled_problem& p, const unit_table& units)
{
    level_scores scores;
    for (std::size_t l = 0; l < p.nvalues.size(); ++l) {
        // A value with fewer than two numbers keeps round 0. Every number must already have a
        // unit, as its entry is used as an index.
        std::vector<std::int64_t> latest(at(p.nvalues[l]), 0);
        for (int a = 1; a <= p.npairs; ++a)
            for (int b = a + 1; b <= p.npairs; ++b) {
                const int v = p.units[at(units[at(a)])].value[l];
                if (v != alone_at_level && v == p.units[at(units[at(b)])].value[l])
                    latest[at(v)] =
                        std::max<std::int64_t>(latest[at(v)], play_in_round(*p.sched, a, b));
            }
        scores.push_back(level_score(latest));
    }
    return scores;
}

namespace {

// A number of k's group that holds unit u and may give it up; 0 for none.
int number_to_swap(const levelled_problem& p, const unit_table& units, int k, int u)
{
    // Numbers pinned to u or kept there are passed over, so mending one number does not undo
    // another that is already in place.
    for (int j = 1; j <= p.npairs; ++j)
        if (j != k && units[at(j)] == u && p.group_of[at(j)] == p.group_of[at(k)] &&
            p.pinned[at(j)] != u && (p.kept.empty() || p.kept[at(j)] != u))
            return j;
    return 0;
}

void put_unit(const levelled_problem& p, unit_table& units, int k, int u)
{
    // Without a suitable partner the table stays as it is.
    const int j = number_to_swap(p, units, k, u);
    if (j != 0)
        std::swap(units[at(j)], units[at(k)]);
}

}  // namespace

void repair_units(const levelled_problem& p, unit_table& units)
{
    for (int k = 1; k <= p.npairs; ++k)
        if (p.pinned[at(k)] != no_pin && units[at(k)] != p.pinned[at(k)])
            put_unit(p, units, k, p.pinned[at(k)]);
    // The moves are counted again before each number, so the loop ends as soon as the limit is
    // met. An exchange brings k back to its kept unit and takes no other number away from its own.
    for (int k = 1; k <= p.npairs && moved_numbers(p.kept, units) > p.most_moves; ++k)
        if (p.kept[at(k)] != no_pin && units[at(k)] != p.kept[at(k)])
            put_unit(p, units, k, p.kept[at(k)]);
}
