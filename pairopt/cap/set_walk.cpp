#include "pairopt/cap/set_walk.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "common/index.h"

namespace {

bit_word* row_of(set_walk& walk, int level)
{
    return walk.candidates.data() + at(level) * walk.graph->words;
}

// Whether the candidates of a level, all above the number just chosen, can still
// give every later level a number of its group.
bool enough_left(set_walk& walk, int level, int above)
{
    const bit_word* row = row_of(walk, level);
    const std::vector<group_range>& groups = walk.problem->groups;
    int t = level;
    while (t < walk.size) {
        const auto g = at(walk.level_group[static_cast<std::size_t>(t)]);
        const int wanted = walk.later_need[at(t)] + 1;
        if (count_bits(row, std::max(groups[g].first, above + 1), groups[g].last) < wanted)
            return false;
        t += wanted;
    }
    return true;
}

}  // namespace

namespace {

// The levels of the sets with the given pairs per group: their groups, ascending,
// the numbers each level still wants after it in its group, and per level and
// group the numbers that it and the later levels take.
void lay_out_levels(set_walk& walk, const std::vector<int>& need)
{
    walk.level_group.clear();
    walk.later_need.clear();
    for (std::size_t g = 0; g < need.size(); ++g)
        for (int i = need[g] - 1; i >= 0; --i) {
            walk.level_group.push_back(static_cast<int>(g));
            walk.later_need.push_back(i);
        }
    walk.size = static_cast<int>(walk.level_group.size());
    const std::size_t levels = at(walk.size) + 1;
    walk.wanted.assign(levels * need.size(), 0);
    for (int t = walk.size - 1; t >= 0; --t) {
        std::copy_n(walk.wanted.begin() + static_cast<std::ptrdiff_t>(at(t + 1) * need.size()),
                    need.size(),
                    walk.wanted.begin() + static_cast<std::ptrdiff_t>(at(t) * need.size()));
        ++walk.wanted[at(t) * need.size() + at(walk.level_group[at(t)])];
    }
}

// The walk's first level holds the given first number: the next level starts
// among its neighbours, and a set of one number, or one that can no longer be
// filled, ends the walk there.
void fix_first(set_walk& walk, int first)
{
    walk.chosen[0] = first;
    walk.fixed = 1;
    walk.level = 1;
    const bit_word* adj = neighbours(*walk.graph, first);
    bit_word* next = row_of(walk, 1);
    for (std::size_t i = 0; i < walk.graph->words; ++i)
        next[i] = row_of(walk, 0)[i] & adj[i];
    if (walk.size == 1 || !enough_left(walk, 1, first))
        walk.level = walk.size == 1 ? 1 : -1;
}

}  // namespace

void start_walk(set_walk& walk, const numbering_problem& p, const cap_graph& graph,
                const std::vector<int>& need, const bit_word* allowed, int first,
                search_clock* clock)
{
    walk.problem = &p;
    walk.graph = &graph;
    walk.clock = clock;
    walk.timed_out = false;
    walk.gave_up = false;
    walk.steps = 0;
    lay_out_levels(walk, need);
    walk.candidates.assign((at(walk.size) + 1) * graph.words, 0);
    walk.chosen.assign(at(walk.size), 0);
    walk.rounds.assign(at(walk.size), 0);
    std::copy(allowed, allowed + graph.words, row_of(walk, 0));
    walk.fixed = 0;
    walk.level = walk.size == 0 ? -1 : 0;
    if (first != 0 && walk.level == 0)
        fix_first(walk, first);
}

namespace {

// Steps of a walk between two readings of the clock (a power of two).
constexpr std::int64_t steps_per_clock_reading = 4096;

// Ends the walk when the time is up or its steps are spent.
bool walk_stops(set_walk& walk)
{
    if ((++walk.steps & (steps_per_clock_reading - 1)) == 0 && walk.clock != nullptr &&
        time_is_up(*walk.clock))
        walk.timed_out = true;
    else if (walk.steps == walk.most_steps)
        walk.gave_up = true;
    else
        return false;
    walk.level = -1;
    return true;
}

// The next number of level t after the one it holds (or after the level below's),
// which leaves the group enough numbers for its later levels; -1 for none.
int next_number(set_walk& walk, int t)
{
    const auto ut = at(t);
    const group_range& range = walk.problem->groups[at(walk.level_group[ut])];
    const int previous = t > 0 ? walk.chosen[ut - 1] : 0;
    const int from =
        std::max(walk.chosen[ut] != 0 ? walk.chosen[ut] + 1 : previous + 1, range.first);
    const bit_word* row = row_of(walk, t);
    const int y = next_bit(row, from, range.last);
    // The numbers after y in the group must still fill this group's later levels.
    return y < 0 || count_bits(row, y + 1, range.last) < walk.later_need[ut] ? -1 : y;
}

// The numbers of group g that the levels from t on may take, after number
// `above` at the level before: past it in its own group, all of a later group.
std::pair<int, int> open_range(const set_walk& walk, std::size_t g, int above)
{
    const group_range& range = walk.problem->groups[g];
    return {std::max(range.first, above + 1), range.last};
}

// Whether candidate v of the levels from t on has too few candidates beside it
// in some group to fill that group's levels with it.
bool lonely(const set_walk& walk, int t, int above, int v)
{
    const std::size_t ngroups = walk.problem->groups.size();
    const int* wanted = walk.wanted.data() + at(t) * ngroups;
    const auto gv = at(walk.problem->group_of[at(v)]);
    const bit_word* row = walk.candidates.data() + at(t) * walk.graph->words;
    const bit_word* adj = neighbours(*walk.graph, v);
    for (std::size_t h = 0; h < ngroups; ++h) {
        const int want = wanted[h] - (h == gv ? 1 : 0);
        if (want <= 0)
            continue;
        const auto [from, to] = open_range(walk, h, above);
        if (count_both(row, adj, from, to) < want)
            return true;
    }
    return false;
}

// Drops from the candidates of level t every number with too few candidates of
// some group beside it to fill that group's levels. The stationary numbers of
// two groups may all share a country, so without it the walk takes them long
// after the moving numbers beside them have run out. Within one group it costs
// more than it saves (on the round robins), so it needs two groups still wanting
// numbers.
void drop_lonely(set_walk& walk, int t, int above)
{
    bit_word* row = row_of(walk, t);
    const std::size_t ngroups = walk.problem->groups.size();
    const int* wanted = walk.wanted.data() + at(t) * ngroups;
    if (std::count_if(wanted, wanted + ngroups, [](int w) { return w > 0; }) < 2)
        return;
    for (std::size_t g = 0; g < ngroups; ++g) {
        if (wanted[g] == 0)
            continue;
        const auto [from, to] = open_range(walk, g, above);
        for (int v = next_bit(row, from, to); v >= 0; v = next_bit(row, v + 1, to))
            if (lonely(walk, t, above, v))
                clear_bit(row, v);
    }
}

// Level t takes number y: its latest round, and the candidates of the level above.
void choose(set_walk& walk, int t, int y)
{
    const auto ut = at(t);
    walk.chosen[ut] = y;
    int latest = t > 0 ? walk.rounds[ut - 1] : 0;
    for (std::size_t i = 0; i < ut; ++i)
        latest = std::max(latest, play_in_round(*walk.problem->sched, walk.chosen[i], y));
    walk.rounds[ut] = latest;
    if (t == walk.size - 1)
        return;
    const bit_word* row = row_of(walk, t);
    const bit_word* adj = neighbours(*walk.graph, y);
    bit_word* next = row_of(walk, t + 1);
    for (std::size_t i = 0; i < walk.graph->words; ++i)
        next[i] = row[i] & adj[i];
    drop_lonely(walk, t + 1, y);
}

}  // namespace

bool next_set(set_walk& walk)
{
    if (walk.size == 1 && walk.fixed == 1) {
        // A set of one given number: it is the only one.
        const bool fresh = walk.level == 1;
        walk.level = -1;
        return fresh;
    }
    int t = walk.level;
    while (t >= walk.fixed) {
        if (walk_stops(walk))
            return false;
        const int y = next_number(walk, t);
        if (y < 0) {
            walk.chosen[at(t)] = 0;
            --t;
            continue;
        }
        choose(walk, t, y);
        if (t == walk.size - 1) {
            walk.level = t;
            return true;
        }
        if (!enough_left(walk, t + 1, y))
            continue;
        ++t;
        walk.chosen[at(t)] = 0;
    }
    walk.level = -1;
    return false;
}
