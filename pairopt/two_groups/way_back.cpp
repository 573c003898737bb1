// The way back of the pass: from the final state to the places of every
// country, and from them to a numbering.
#include "pairopt/two_groups/way_back.h"

#include <algorithm>

namespace {

// A country as the way back places it.
struct placed_country {
    int item = 0;
    int first = 0;  // the table of its first moving number
    std::vector<int> moving;
    std::vector<int> stationary;
};

struct placement {
    std::vector<placed_country> countries;
    std::vector<int> free_m;  // places filled by a free pair or a ghost
    std::vector<int> free_s;
};

// The country that a place's code names, or a new one when it starts there.
placed_country& filler(const pass_model& m, placement& pl, std::uint32_t code, int at)
{
    if ((code & starts) != 0 && code < by_ghost) {
        pl.countries.push_back({static_cast<int>(code & 0xff), at, {}, {}});
        return pl.countries.back();
    }
    for (placed_country& c : pl.countries) {
        const pass_item& it = m.items[static_cast<std::size_t>(c.item)];
        if (static_cast<int>(c.stationary.size()) == it.a)
            continue;
        const open_country o{static_cast<std::uint8_t>(c.item),
                             static_cast<std::uint8_t>(at - c.first),
                             static_cast<std::uint8_t>(c.moving.size()),
                             static_cast<std::uint8_t>(c.stationary.size())};
        if (record_code(o) == code)
            return c;
    }
    return pl.countries.front();  // not reached: every code names an open country
}

// The places of every country, by the way back from the final state.
placement replay(const pass_model& m, const pass_trail& trail, std::size_t last)
{
    std::vector<pass_trace> path(trail.size());
    for (std::size_t t = trail.size(); t-- > 0;) {
        path[t] = trail[t][last];
        last = static_cast<std::size_t>(path[t].from);
    }
    placement pl;
    for (std::size_t t = 0; t < path.size(); ++t) {
        const int at = static_cast<int>(t);
        const int place = at % m.n;
        for (const bool moving : {true, false}) {
            const std::uint32_t code = moving ? path[t].moving : path[t].stationary;
            if (code == by_free || code == by_ghost)
                (moving ? pl.free_m : pl.free_s).push_back(place);
            if (code == by_free || code == by_ghost || code == by_wrap || code == by_nobody)
                continue;
            placed_country& c = filler(m, pl, code, at);
            (moving ? c.moving : c.stationary).push_back(place);
        }
    }
    return pl;
}

// Takes from the free places the one wanted, or else the first.
int take_place(std::vector<int>& places, int wanted)
{
    if (places.empty())
        return -1;
    auto it = std::find(places.begin(), places.end(), wanted);
    if (it == places.end())
        it = places.begin();
    const int place = *it;
    places.erase(it);
    return place;
}

struct owner_fill {
    const numbering_problem* p = nullptr;
    const pass_model* m = nullptr;
    owner_table owner;
};

void own(owner_fill& f, int country, int place, bool moving)
{
    if (place < 0)
        return;
    const int n = f.m->n;
    const int number = moving ? n + 1 + ((place - f.m->d0) % n + n) % n : place + 1;
    f.owner[static_cast<std::size_t>(number)] = country;
}

// The numbering of a placement: the countries of every class in the order that
// they started, a ghost in the place that its difference asks for, then the
// countries of one group and the single pairs.
owner_table numbering_of(const numbering_problem& p, const pass_model& m, placement& pl)
{
    owner_fill f{&p, &m, owner_table(static_cast<std::size_t>(p.npairs) + 1, single_owner)};
    std::vector<std::size_t> next(m.mult.size(), 0);
    const int never = std::max(m.never, 0);
    for (const placed_country& c : pl.countries) {
        const pass_item& it = m.items[static_cast<std::size_t>(c.item)];
        const auto cls = static_cast<std::size_t>(it.cls);
        const int country = p.classes[static_cast<std::size_t>(m.origin[cls])].members[next[cls]++];
        for (const int q : c.moving)
            own(f, country, q, true);
        for (const int q : c.stationary)
            own(f, country, q, false);
        if (it.ghost_m > 0)
            own(f, country, take_place(pl.free_m, (c.stationary[0] - never + m.n) % m.n), true);
        if (it.ghost_s > 0)
            own(f, country, take_place(pl.free_s, (c.moving[0] + never) % m.n), false);
    }
    for (std::size_t c = 0; c < p.countries.size(); ++c) {
        const std::vector<int>& need = p.countries[c];
        if (need[0] != 0 && need[1] != 0)
            continue;
        for (int k = 0; k < need[0]; ++k)
            own(f, static_cast<int>(c), take_place(pl.free_s, -1), false);
        for (int k = 0; k < need[1]; ++k)
            own(f, static_cast<int>(c), take_place(pl.free_m, -1), true);
    }
    return f.owner;
}

}  // namespace

owner_table numbering_by_way_back(const numbering_problem& p, const pass_model& m,
                                  const pass_trail& trail, std::size_t last)
{
    placement pl = replay(m, trail, last);
    return numbering_of(p, m, pl);
}

bool holds_every_pair(const numbering_problem& p, const owner_table& owner)
{
    std::vector<std::vector<int>> held(p.countries.size(), std::vector<int>(p.groups.size(), 0));
    for (int k = 1; k <= p.npairs; ++k) {
        const int c = owner[static_cast<std::size_t>(k)];
        if (c != single_owner)
            ++held[static_cast<std::size_t>(c)]
                  [static_cast<std::size_t>(p.group_of[static_cast<std::size_t>(k)])];
    }
    return held == p.countries;
}
