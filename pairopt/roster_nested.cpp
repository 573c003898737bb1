/*
 * Finds out whether the second level splits the countries of the first into clubs, describes the
 * clubs of two or more pairs as parts, and turns a numbering by parts back into units on numbers.
 * A part is known by its place in its country's sorted list, and needs, units and pinned parts all
 * rely on that one order. Both problems must come from the same roster, and the tables are
 * complete only after a true result.
 */
#include "pairopt/roster_nested.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "common/fatal.h"
#include "common/index.h"
#include "pairopt/core/fixed.h"
#include "pairopt/core/parts.h"

namespace {

int pairs_of(const pair_unit& u) { return std::accumulate(u.need.begin(), u.need.end(), 0); }

// Whether every second-level value of two or more pairs lies within one country.
bool values_nest(const levelled_problem& p, const nested_units& nu)
{
    std::vector<int> owner(at(p.nvalues[1]), no_pin);
    std::vector<int> pairs(at(p.nvalues[1]), 0);
    for (std::size_t u = 0; u < p.units.size(); ++u) {
        const int v = p.units[u].value[1];
        if (v == alone_at_level)
            continue;
        const int o = nu.owner_of_unit[u];
        if (owner[at(v)] != no_pin && owner[at(v)] != o)
            return false;
        owner[at(v)] = o;
        pairs[at(v)] += pairs_of(p.units[u]);
    }
    // One-pair countries share the mark single_owner, so units of different ones look alike in the
    // loop above; the count of pairs is what turns down a value they share. A value with just one
    // such pair passes.
    for (std::size_t v = 0; v < owner.size(); ++v)
        if (pairs[v] >= 2 && owner[v] == single_owner)
            return false;
    return true;
}

// Per number, the unit that must hold it: its pin, or the unit that kept it
// where no kept number may move; empty when a limit of moves binds.
std::vector<int> unit_pins(const levelled_problem& p)
{
    std::vector<int> pin = p.pinned;
    if (p.kept.empty())
        return pin;
    const auto kept =
        std::count_if(p.kept.begin(), p.kept.end(), [](int u) { return u != no_pin; });
    // With 5 numbers kept, a limit of 5 moves or more binds nothing and leaves the pins alone; 0
    // turns each kept number into a pin; 2 cannot be put as pins, so the empty table makes
    // nest_units return false.
    if (p.most_moves >= kept)
        return pin;
    if (p.most_moves > 0)
        return {};
    for (std::size_t k = 1; k < pin.size(); ++k)
        if (pin[k] == no_pin)
            pin[k] = p.kept[k];
    return pin;
}

// The pinned numbers' parts; false where a unit's pin is not its country's.
bool pin_parts(const numbering_problem& np, nested_units& nu)
{
    nu.pinned_part.assign(nu.unit_pin.size(), no_pin);
    for (std::size_t k = 1; k < nu.unit_pin.size(); ++k) {
        const int u = nu.unit_pin[k];
        if (u == no_pin)
            continue;
        const int o = nu.owner_of_unit[at(u)];
        if (pinned_owner(np, static_cast<int>(k)) != o)
            return false;
        if (o == single_owner)
            continue;
        const std::vector<int>& units = nu.part_unit[at(o)];
        const auto found = std::find(units.begin(), units.end(), u);
        // With units 7 and 3 listed for the country, a pin to unit 3 gives part 1; a unit not in
        // the list, such as one of a single pair, gives alone_part.
        nu.pinned_part[k] =
            found == units.end() ? alone_part : static_cast<int>(found - units.begin());
    }
    return true;
}

}  // namespace

bool nest_units(const roster_levels& rl, const roster_problem& rp, nested_units& out)
{
    const levelled_problem& p = rl.problem;
    const numbering_problem& np = rp.problem;
    if (p.nvalues.size() != 2)
        return false;
    out = nested_units{};
    out.owner_of_unit.assign(p.units.size(), single_owner);
    for (const auto& [q, owner] : rp.owner)
        out.owner_of_unit[at(rl.unit.at(q))] = owner;
    if (!values_nest(p, out))
        return false;
    std::vector<std::vector<int>> units(np.countries.size());
    for (std::size_t u = 0; u < p.units.size(); ++u)
        if (out.owner_of_unit[u] >= 0 && p.units[u].value[1] != alone_at_level &&
            pairs_of(p.units[u]) >= 2)
            units[at(out.owner_of_unit[u])].push_back(static_cast<int>(u));
    for (std::size_t c = 0; c < units.size(); ++c) {
        if (std::accumulate(np.countries[c].begin(), np.countries[c].end(), 0) > 64)
            return false;
        // The units are sorted before their needs are copied, so one index finds both a part's
        // pairs per group and its unit. Units that part_order does not tell apart stay in unit
        // order.
        std::stable_sort(units[c].begin(), units[c].end(), [&](int a, int b) {
            return part_order(p.units[at(a)].need, p.units[at(b)].need);
        });
        out.parts.emplace_back();
        for (int u : units[c])
            out.parts.back().push_back(p.units[at(u)].need);
    }
    out.part_unit = std::move(units);
    out.unit_pin = unit_pins(p);
    return !out.unit_pin.empty() && pin_parts(np, out);
}

unit_table nested_table(const levelled_problem& p, const nested_units& nu, const owner_table& owner,
                        const std::vector<int>& part)
{
    // Per unit, the pairs it has left in every group; parts take their numbers
    // as dealt, every other unit the first numbers of its owner left over.
    std::vector<std::vector<int>> left(p.units.size());
    std::vector<char> is_part(p.units.size(), 0);
    for (std::size_t u = 0; u < p.units.size(); ++u)
        left[u] = p.units[u].need;
    for (const std::vector<int>& units : nu.part_unit)
        for (int u : units)
            is_part[at(u)] = 1;
    unit_table table(at(p.npairs) + 1, no_unit);
    // Pinned numbers outside the parts are served first. Otherwise number 1 could take a unit's
    // last pair in the group, and number 3, pinned to that unit, would find none. A pinned number
    // with a part waits for the loop below, where the part names its unit.
    for (int k = 1; k <= p.npairs; ++k)
        if (const int u = nu.unit_pin[at(k)]; u != no_pin && part[at(k)] < 0) {
            --left[at(u)][at(p.group_of[at(k)])];
            table[at(k)] = u;
        }
    for (int k = 1; k <= p.npairs; ++k) {
        if (table[at(k)] != no_unit)
            continue;
        const int o = owner[at(k)];
        const auto g = at(p.group_of[at(k)]);
        int u = no_unit;
        if (o >= 0 && part[at(k)] >= 0) {
            u = nu.part_unit[at(o)][at(part[at(k)])];
        } else {
            // First fit in unit order, among units of the same owner with a pair left in this
            // group; parts are passed over, as their pairs go to the numbers dealt to them.
            for (std::size_t v = 0; v < p.units.size() && u == no_unit; ++v)
                if (nu.owner_of_unit[v] == o && is_part[v] == 0 && left[v][g] > 0)
                    u = static_cast<int>(v);
        }
        if (u == no_unit || left[at(u)][g] == 0)
            invariant_failed("the nested numbering gives pair number " + std::to_string(k) +
                             " to no unit with a pair left in its group");
        --left[at(u)][g];
        table[at(k)] = u;
    }
    return table;
}
