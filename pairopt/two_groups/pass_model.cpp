// The model of a cap: which caps the pass covers, the shapes of every class,
// their least costs and the class that opens at the first table.
#include "pairopt/two_groups/pass_model.h"

#include <algorithm>
#include <tuple>

namespace {
// The run of differences that the cap allows, and the difference that never meets.
bool allowed_run(const table_rotation& t, int cap, pass_model& m)
{
    meeting_run run;
    if (!find_meeting_run(t, cap, run))
        return false;
    m.n = t.tables;
    m.d0 = run.d0;
    m.span = run.span;
    m.wrap = run.span - 1;
    m.never = run.never;
    m.cost = run.cost;
    return run.span + 1 < m.n;
}

// Whether a country that pairs two numbers at the difference that never meets
// must then have a single pair in a group, or two in each: no other two of its
// numbers can then fall within the window.
bool never_difference(pass_model& m)
{
    const int n = m.n;
    if (m.never < 0)
        return true;
    for (int x = 0; x < m.span; ++x)
        for (int y = 0; y < m.span; ++y)
            if (((x + y - m.never) % n + n) % n < m.span)
                return false;
    return true;
}

// The shapes of every class; a ghost where the never-meeting difference lets a
// country with a single pair in one group do without one number of its window.
void add_shapes(const std::vector<country_class>& classes, pass_model& m)
{
    for (std::size_t c = 0; c < classes.size(); ++c) {
        const country_class& k = classes[c];
        const int a = k.need[0];
        const int b = k.need[1];
        const int cls = static_cast<int>(c);
        m.mult.push_back(static_cast<int>(k.members.size()));
        m.need.emplace_back(a, b);
        m.items.push_back({cls, a, b, 0, 0});
        if (m.never < 0 || !((a == 1 || b == 1) || (a == 2 && b == 2)))
            continue;
        m.ghosted += static_cast<int>(k.members.size());
        if (m.blocks && a == 1 && b == 1)
            m.items.push_back({cls, 0, 1, 0, 1});
        else if (a == 1 && b > 1)
            m.items.push_back({cls, 1, b - 1, 1, 0});
        else if (b == 1 && a > 1)
            m.items.push_back({cls, a - 1, 1, 0, 1});
    }
}

// The least cost of a country of every class, over its shapes that fit the cap;
// no_shape when none does.
void least_costs(pass_model& m)
{
    m.least.assign(m.mult.size(), no_shape);
    for (const pass_item& it : m.items) {
        const int s = it.a + it.b - 2;
        if (s < 0)
            m.least[static_cast<std::size_t>(it.cls)] = 0;
        else if (s < m.span)
            m.least[static_cast<std::size_t>(it.cls)] = std::min(
                m.least[static_cast<std::size_t>(it.cls)], m.cost[static_cast<std::size_t>(s)]);
    }
}

// The class that opens at the first table: every numbering, turned round, has a
// country of it starting there. The class of the country with a ghost opens
// first, so that its ghost lies ahead of its window and holds its exact place;
// else the class of most moving pairs,
// which leaves the fewest places at the start to the countries that wrap round
// (on two groups of 100 with countries of 17, the pass took 3 s from a country of
// 5 + 12, 23 s from one of 10 + 7 and ran out of room from one of 13 + 4). In
// blocks every ghost lies ahead, and the largest country, whose window leaves
// the fewest shapes, opens.
int opening_class(const pass_model& m)
{
    int best = -1;
    auto rank = [&](std::size_t c) {
        if (m.blocks)
            return std::tuple{0, -(m.need[c].first + m.need[c].second), -m.need[c].second};
        const bool ghosted = m.never >= 0 && (m.need[c].first == 1 || m.need[c].second == 1);
        return std::tuple{ghosted ? 0 : 1, -m.need[c].second, -m.mult[c]};
    };
    for (std::size_t c = 0; c < m.mult.size(); ++c) {
        if (best < 0 || rank(c) < rank(static_cast<std::size_t>(best)))
            best = static_cast<int>(c);
    }
    return best;
}

}  // namespace

bool make_model(const numbering_problem& p, const table_rotation& t, int cap, bool blocks,
                pass_model& m)
{
    m.blocks = blocks;
    // Blocks keep to the shapes below, whatever else the never-meeting difference allows.
    if (t.tables == 0 || !allowed_run(t, cap, m) || (!blocks && !never_difference(m)) ||
        m.wrap >= most_wrap)
        return false;
    const free_pair_counts free = free_pairs_of(p);
    m.free_s = free.stationary;
    m.free_m = free.moving;
    std::vector<country_class> meeting;  // the classes with pairs in both groups
    for (const country_class& k : p.classes) {
        if (k.need[0] == 0 || k.need[1] == 0)
            continue;
        if (k.need[0] > 250 || k.need[1] > 250 || k.members.size() > 250)
            return false;
        meeting.push_back(k);
        m.origin.push_back(static_cast<int>(&k - p.classes.data()));
    }
    add_shapes(meeting, m);
    least_costs(m);
    m.opening = opening_class(m);
    // With more than one country that may use the never-meeting difference, or
    // one with a single pair in each group or two in each, whose ghosts could lie
    // anywhere, the pass would keep more states than the sets take time.
    const bool ghost_opens = m.ghosted == 0 || m.items.size() > m.mult.size();
    return (m.blocks || (m.ghosted <= 1 && ghost_opens)) && m.opening >= 0 &&
           m.items.size() < 128 && m.mult.size() <= most_classes;
}
