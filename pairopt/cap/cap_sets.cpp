// The sets of a cap enumerated per class within their room, and their order
// again by reduced cost once the set prices are found.
#include "pairopt/cap/cap_sets.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "pairopt/core/parts.h"

namespace {

const bit_word* set_row(const cap_sets& cs, std::size_t c, std::size_t index)
{
    return cs.sets[c].bits.data() + index * cs.words;
}

// The sets of the given indices in their order: row by row, with their costs and
// reduced costs.
class_sets reordered(const class_sets& from, const std::vector<std::size_t>& order,
                     const std::vector<std::int64_t>& reduced, std::size_t words)
{
    class_sets to;
    to.least_cost = from.least_cost;
    to.least_moves = from.least_moves;
    to.bits.resize(order.size() * words);
    to.cost.reserve(order.size());
    to.reduced.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::copy_n(from.bits.begin() + static_cast<std::ptrdiff_t>(order[i] * words), words,
                    to.bits.begin() + static_cast<std::ptrdiff_t>(i * words));
        to.cost.push_back(from.cost[order[i]]);
        to.reduced.push_back(reduced[order[i]]);
        if (!from.moves.empty())
            to.moves.push_back(from.moves[order[i]]);
    }
    return to;
}

// The order of the sets by the given key, ties in the order they stand.
std::vector<std::size_t> ascending(const std::vector<std::int64_t>& key)
{
    std::vector<std::size_t> order(key.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return key[a] != key[b] ? key[a] < key[b] : a < b;
    });
    return order;
}

// The numbers that the sets of class c may take: all but those pinned to other
// owners, and only partners of its own pins.
std::vector<bit_word> class_numbers(const cap_sets& cs, std::size_t c)
{
    std::vector<bit_word> allowed = cs.graph.all;
    if (!cs.fixed.pins)
        return allowed;
    const bit_word* required = cs.fixed.required.data() + c * cs.words;
    for (std::size_t i = 0; i < cs.words; ++i)
        allowed[i] &= ~cs.fixed.pinned[i] | required[i];
    const int n = cs.problem->npairs;
    for (int k = next_bit(required, 1, n); k > 0; k = next_bit(required, k + 1, n)) {
        const bit_word* adj = neighbours(cs.graph, k);
        for (std::size_t i = 0; i < cs.words; ++i)
            allowed[i] &= adj[i] | required[i];
    }
    return allowed;
}

// Enumerates the sets of one class, cheapest first; false when they exceed the
// room given (the class is then walked lazily) or time runs out.
bool enumerate_class(const cap_sets& cs, std::size_t c, class_sets& out, std::size_t room,
                     search_clock& clock)
{
    set_walk walk;
    const std::vector<bit_word> allowed = class_numbers(cs, c);
    start_walk(walk, *cs.problem, cs.graph, cs.problem->classes[c].need, allowed.data(), 0, &clock);
    class_sets found;
    while (next_set(walk)) {
        if (found.cost.size() == room)
            return false;
        const std::size_t row = found.bits.size();
        found.bits.resize(row + cs.words, 0);
        for (int number : walk.chosen)
            set_bit(found.bits.data() + row, number);
        const int moves = set_moves(cs.fixed, c, found.bits.data() + row);
        const std::int64_t cost = !set_honours_pins(cs.fixed, c, found.bits.data() + row) ||
                                          moves > cs.problem->fixed.most_moves
                                      ? refused_set
                                      : set_cost(*cs.problem, c, walk.chosen.data(),
                                                 walk.chosen.size(), walk.rounds.back());
        if (cost == refused_set) {
            found.bits.resize(row);
            continue;
        }
        found.cost.push_back(cost);
        if (cs.fixed.moves)
            found.moves.push_back(moves);
    }
    if (walk.timed_out)
        return false;
    if (!found.moves.empty())
        found.least_moves = *std::min_element(found.moves.begin(), found.moves.end());
    out = reordered(found, ascending(found.cost), found.cost, cs.words);
    return true;
}

// The sets a class may hold, within what the limits leave after `held` sets.
std::size_t room_for(const cap_sets& cs, const search_limits& limits, int least_round,
                     std::size_t held)
{
    // A held set takes its row of numbers, its cost and reduced cost, and an
    // entry in the candidate lists.
    const std::size_t bytes_per_set =
        cs.words * sizeof(bit_word) + 2 * sizeof(std::int64_t) + sizeof(int);
    return std::min({least_round == 0 ? limits.apart_class_sets : limits.class_sets,
                     limits.total_sets - held, limits.set_bytes / bytes_per_set - held});
}

// Under a limit of moves, a set that moves more than the limit leaves after the
// fewest moves of every other country is in no numbering: the held sets lose
// them, in their order. False when a class is left with fewer sets than countries.
bool trim_moves(cap_sets& cs)
{
    if (!cs.fixed.moves)
        return true;
    const numbering_problem& p = *cs.problem;
    int least = 0;
    for (std::size_t c = 0; c < cs.sets.size(); ++c)
        least += static_cast<int>(p.classes[c].members.size()) * cs.sets[c].least_moves;
    for (std::size_t c = 0; c < cs.sets.size(); ++c) {
        class_sets& sets = cs.sets[c];
        if (sets.lazy)
            continue;
        const int room = p.fixed.most_moves - (least - sets.least_moves);
        std::vector<std::size_t> kept;
        for (std::size_t s = 0; s < sets.moves.size(); ++s)
            if (sets.moves[s] <= room)
                kept.push_back(s);
        if (kept.size() < p.classes[c].members.size())
            return false;
        sets = reordered(sets, kept, sets.reduced, cs.words);
        sets.least_cost = sets.cost.front();
    }
    return true;
}

}  // namespace

cap_fit prepare_cap(cap_sets& out, const numbering_problem& p, int cap,
                    const std::vector<int>& least_round, const search_limits& limits,
                    search_clock& clock)
{
    out.problem = &p;
    out.cap = cap;
    build_cap_graph(out.graph, p, cap);
    out.words = out.graph.words;
    out.sets.assign(p.classes.size(), class_sets{});
    out.prices = number_prices{};
    out.held_back = false;
    out.prices.price.assign(at(p.npairs) + 1, 0);
    out.fixed = make_fixed_rows(p, out.words);
    std::size_t held = 0;
    for (std::size_t c = 0; c < p.classes.size(); ++c) {
        class_sets& sets = out.sets[c];
        const std::size_t room = room_for(out, limits, least_round[c], held);
        if (!enumerate_class(out, c, sets, room, clock)) {
            if (time_is_up(clock))
                return cap_fit::timed_out;
            sets = class_sets{};
            sets.lazy = true;
            out.held_back =
                out.held_back || !(least_round[c] == 0 && room == limits.apart_class_sets);
            sets.least_cost = least_set_cost(p, least_round[c]);
            continue;
        }
        if (sets.cost.size() < p.classes[c].members.size())
            return cap_fit::empty;
        held += sets.cost.size();
        sets.least_cost = sets.cost.front();
    }
    return trim_moves(out) ? cap_fit::fits : cap_fit::empty;
}

namespace {

// The relaxation of the cap's held sets, for the search of prices; false when
// some class is held back (its sets are not at hand to price).
bool make_relaxation(const cap_sets& cs, std::int64_t upper, set_relaxation& r)
{
    const numbering_problem& p = *cs.problem;
    r.problem = &p;
    r.upper = upper;
    for (std::size_t c = 0; c < cs.sets.size(); ++c) {
        const class_sets& sets = cs.sets[c];
        if (sets.lazy)
            return false;
        priced_class k;
        k.count = static_cast<int>(p.classes[c].members.size());
        k.size = p.classes[c].size;
        k.cost = sets.cost;
        for (std::size_t s = 0; s < sets.cost.size(); ++s) {
            const bit_word* row = set_row(cs, c, s);
            for (int x = next_bit(row, 1, p.npairs); x > 0; x = next_bit(row, x + 1, p.npairs))
                k.members.push_back(x);
        }
        r.classes.push_back(std::move(k));
    }
    return true;
}

// Each set's reduced cost at the prices.
std::vector<std::int64_t> reduced_costs(const priced_class& k, const number_prices& prices)
{
    std::vector<std::int64_t> reduced(k.cost.size());
    for (std::size_t s = 0; s < reduced.size(); ++s)
        reduced[s] = reduced_cost(k, s, prices.price, prices.scale);
    return reduced;
}

}  // namespace

cap_sets price_cap(cap_sets cs, std::int64_t upper, std::size_t work, search_clock& clock)
{
    set_relaxation r;
    if (cs.prices.exact || !make_relaxation(cs, upper, r))
        return cs;
    cs.prices = find_prices(r, work, clock);
    for (std::size_t c = 0; c < cs.sets.size(); ++c) {
        const std::vector<std::int64_t> reduced = reduced_costs(r.classes[c], cs.prices);
        cs.sets[c] = reordered(cs.sets[c], ascending(reduced), reduced, cs.words);
    }
    return cs;
}

std::int64_t sum_bound(const cap_sets& cs)
{
    std::int64_t bound = 0;
    for (std::size_t c = 0; c < cs.sets.size(); ++c) {
        const class_sets& sets = cs.sets[c];
        const auto m = cs.problem->classes[c].members.size();
        if (sets.lazy) {
            bound = saturating_add(bound,
                                   saturating_times(static_cast<std::int64_t>(m), sets.least_cost));
            continue;
        }
        std::vector<std::int64_t> costs = sets.cost;
        std::nth_element(costs.begin(), costs.begin() + static_cast<std::ptrdiff_t>(m - 1),
                         costs.end());
        for (std::size_t i = 0; i < m; ++i)
            bound = saturating_add(bound, costs[i]);
    }
    return std::max(bound, cs.prices.bound);
}
