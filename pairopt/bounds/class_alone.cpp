// The search for one set of a class alone: the numbers near a first number,
// renumbered into short bit rows, and a depth per number taken.
#include "pairopt/bounds/class_alone.h"

#include <algorithm>
#include <bit>

#include "common/index.h"

namespace {

// Steps of a search between two readings of the clock.
constexpr std::int64_t steps_per_clock_reading = 4096;

// Spends steps; true when the search must end, its steps or its time being up.
bool spend(lone_search& s, std::int64_t steps)
{
    const std::int64_t before = s.steps;
    s.steps += steps;
    if (s.clock != nullptr &&
        before / steps_per_clock_reading != s.steps / steps_per_clock_reading &&
        time_is_up(*s.clock))
        s.timed_out = true;
    if (s.most_steps >= 0 && s.steps > s.most_steps)
        s.gave_up = true;
    return s.gave_up || s.timed_out;
}

bit_word* row_at(std::vector<bit_word>& rows, int i, std::size_t words)
{
    return rows.data() + at(i) * words;
}

int* wanted_at(near_numbers& near, int depth)
{
    return near.wanted.data() + at(depth) * near.groups;
}

int count_all(const bit_word* a, const bit_word* b, const bit_word* c, std::size_t words)
{
    int count = 0;
    for (std::size_t i = 0; i < words; ++i)
        count += std::popcount(a[i] & b[i] & c[i]);
    return count;
}

// The numbers that may join number v among the allowed ones, renumbered, with
// their groups and which of them may share a country.
void gather_near(near_numbers& near, const numbering_problem& p, const cap_graph& graph,
                 const bit_word* allowed, int v)
{
    near.number.clear();
    near.group.clear();
    const bit_word* adj = neighbours(graph, v);
    for (int k = 1; k <= p.npairs; ++k)
        if (has_bit(adj, k) && has_bit(allowed, k)) {
            near.number.push_back(k);
            near.group.push_back(p.group_of[at(k)]);
        }
    near.size = static_cast<int>(near.number.size());
    near.words = std::max<std::size_t>(1, (at(near.size) + 63) / 64);
    near.adjacent.assign(at(near.size) * near.words, 0);
    near.groups = p.groups.size();
    near.members.assign(near.groups * near.words, 0);
    for (int i = 0; i < near.size; ++i) {
        const bit_word* far = neighbours(graph, near.number[at(i)]);
        bit_word* row = row_at(near.adjacent, i, near.words);
        for (int j = 0; j < near.size; ++j)
            if (has_bit(far, near.number[at(j)]))
                set_bit(row, j);
        set_bit(row_at(near.members, near.group[at(i)], near.words), i);
    }
}

// The rows of the search for sets of `depths` numbers beside the first.
void start_rows(near_numbers& near, const std::vector<int>& wanted, int depths)
{
    const std::size_t levels = at(depths) + 1;
    near.open.assign(levels * near.words, 0);
    for (int i = 0; i < near.size; ++i)
        set_bit(near.open.data(), i);
    near.wanted.assign(levels * wanted.size(), 0);
    std::copy(wanted.begin(), wanted.end(), near.wanted.begin());
    near.order.assign(levels * at(near.size), 0);
    near.taken.assign(levels, 0);
    near.degree.assign(at(near.size), 0);
}

}  // namespace

namespace {

// Whether every group can still give the numbers wanted of it; the groups that
// want none are closed.
bool groups_can_give(near_numbers& near, bit_word* open, const int* wanted)
{
    for (std::size_t g = 0; g < near.groups; ++g) {
        const bit_word* members = near.members.data() + g * near.words;
        if (wanted[g] == 0) {
            for (std::size_t i = 0; i < near.words; ++i)
                open[i] &= ~members[i];
        } else if (count_both(open, members, near.words) < wanted[g]) {
            return false;
        }
    }
    return true;
}

// Whether number v, taken, would leave some group fewer open numbers beside it
// than the group must still give.
bool starves_a_group(const near_numbers& near, const bit_word* open, const int* wanted, int v)
{
    const bit_word* adj = near.adjacent.data() + at(v) * near.words;
    for (std::size_t h = 0; h < near.groups; ++h) {
        const int want = wanted[h] - (at(near.group[at(v)]) == h ? 1 : 0);
        if (want > 0 &&
            count_all(adj, open, near.members.data() + h * near.words, near.words) < want)
            return true;
    }
    return false;
}

// Closes every number that would starve a group, until none is left or some
// group cannot give its numbers any more (false).
bool close_lonely_numbers(lone_search& s, int depth)
{
    near_numbers& near = s.near;
    bit_word* open = row_at(near.open, depth, near.words);
    const int* wanted = wanted_at(near, depth);
    bool changed = true;
    while (changed) {
        if (!groups_can_give(near, open, wanted))
            return false;
        changed = false;
        int seen = 0;
        for (int v = next_bit(open, 0, near.size - 1); v >= 0;
             v = next_bit(open, v + 1, near.size - 1)) {
            ++seen;
            if (starves_a_group(near, open, wanted, v)) {
                clear_bit(open, v);
                changed = true;
            }
        }
        if (spend(s, seen))
            return false;
    }
    return true;
}

// The group with wanted numbers that has the fewest open numbers to spare; -1
// when no group wants any.
int tightest_group(near_numbers& near, int depth)
{
    const bit_word* open = row_at(near.open, depth, near.words);
    const int* wanted = wanted_at(near, depth);
    int best = -1, best_spare = 0;
    for (std::size_t g = 0; g < near.groups; ++g) {
        if (wanted[g] == 0)
            continue;
        const int spare =
            count_both(open, near.members.data() + g * near.words, near.words) - wanted[g];
        if (best < 0 || spare < best_spare) {
            best = static_cast<int>(g);
            best_spare = spare;
        }
    }
    return best;
}

// The open numbers of group g in the order to take them: those with the fewest
// open numbers beside them first, since they close the most. Their count.
int take_order(near_numbers& near, int depth, int g)
{
    const bit_word* open = row_at(near.open, depth, near.words);
    const bit_word* members = near.members.data() + at(g) * near.words;
    int* order = near.order.data() + at(depth) * at(near.size);
    int count = 0;
    for (int v = next_bit(open, 0, near.size - 1); v >= 0; v = next_bit(open, v + 1, near.size - 1))
        if (has_bit(members, v))
            order[count++] = v;
    std::vector<int>& degree = near.degree;
    for (int i = 0; i < count; ++i)
        degree[at(order[i])] =
            count_both(near.adjacent.data() + at(order[i]) * near.words, open, near.words);
    std::stable_sort(order, order + count,
                     [&](int a, int b) { return degree[at(a)] < degree[at(b)]; });
    return count;
}

// Depth `depth` takes number v: the open numbers and the numbers wanted above it.
void take(near_numbers& near, int depth, int g, int v)
{
    const bit_word* open = row_at(near.open, depth, near.words);
    const bit_word* adj = near.adjacent.data() + at(v) * near.words;
    bit_word* next = row_at(near.open, depth + 1, near.words);
    for (std::size_t i = 0; i < near.words; ++i)
        next[i] = open[i] & adj[i];
    std::copy(wanted_at(near, depth), wanted_at(near, depth) + near.groups,
              wanted_at(near, depth + 1));
    --wanted_at(near, depth + 1)[g];
    near.taken[at(depth)] = v;
}

// Whether the open numbers at this depth hold the numbers still wanted, every
// two of which may share a country; the numbers taken then end at this depth.
bool extend(lone_search& s, int depth, int& end)
{
    near_numbers& near = s.near;
    if (!close_lonely_numbers(s, depth))
        return false;
    const int g = tightest_group(near, depth);
    if (g < 0) {
        end = depth;
        return true;
    }
    const int count = take_order(near, depth, g);
    bit_word* open = row_at(near.open, depth, near.words);
    int left = count;
    for (int i = 0; i < count && left >= wanted_at(near, depth)[g]; ++i) {
        const int v = near.order[at(depth) * at(near.size) + at(i)];
        take(near, depth, g, v);
        if (extend(s, depth + 1, end))
            return true;
        if (s.gave_up || s.timed_out)
            return false;
        clear_bit(open, v);
        --left;
    }
    return false;
}

// Whether a set holds number v as its first: its other numbers among the allowed
// ones.
bool try_first(lone_search& s, const numbering_problem& p, const cap_graph& graph,
               std::vector<int> wanted, int v)
{
    near_numbers& near = s.near;
    gather_near(near, p, graph, s.allowed.data(), v);
    if (spend(s, near.size))
        return false;
    --wanted[at(p.group_of[at(v)])];
    int depths = 0;
    for (const int w : wanted)
        depths += w;
    start_rows(near, wanted, depths);
    int end = 0;
    if (!extend(s, 0, end))
        return false;
    s.found.assign(1, v);
    for (int d = 0; d < end; ++d)
        s.found.push_back(near.number[at(near.taken[at(d)])]);
    std::sort(s.found.begin(), s.found.end());
    return true;
}

// The group whose numbers start the sets: the one with the fewest to spare.
int first_group(const numbering_problem& p, const std::vector<int>& need)
{
    int best = -1, best_spare = 0;
    for (std::size_t g = 0; g < need.size(); ++g) {
        const int spare = p.groups[g].last - p.groups[g].first + 1 - need[g];
        if (need[g] > 0 && (best < 0 || spare < best_spare)) {
            best = static_cast<int>(g);
            best_spare = spare;
        }
    }
    return best;
}

}  // namespace

int lone_set(lone_search& s, const numbering_problem& p, const cap_graph& graph,
             const std::vector<int>& need, bool rotation)
{
    s.steps = 0;
    s.gave_up = s.timed_out = false;
    s.found.clear();
    const int g = first_group(p, need);
    if (g < 0)
        return 1;
    s.allowed = graph.all;
    const group_range& range = p.groups[at(g)];
    // A set turned by the rotation keeps its meetings: one that holds a number
    // of group g turns into one that holds the group's first.
    const int last = rotation ? range.first : range.last;
    for (int v = range.first; v <= last && range.last - v + 1 >= need[at(g)]; ++v) {
        if (try_first(s, p, graph, need, v))
            return 1;
        if (s.gave_up || s.timed_out)
            return -1;
        clear_bit(s.allowed.data(), v);
    }
    return 0;
}
