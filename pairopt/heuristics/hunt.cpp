#include "pairopt/heuristics/hunt.h"

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "pairopt/core/fixed.h"
#include "pairopt/heuristics/conflict_table.h"

namespace {

// Swaps weighed between two readings of the clock: a few milliseconds. One step
// weighs every pair that meets a compatriot late against its group, as many as
// six million swaps on the largest fields, so the steps are not what is counted.
constexpr std::int64_t swaps_per_clock_reading = std::int64_t{1} << 20;

// A move back undone for this many iterations, and up to as many again at random,
// so that the hunt does not circle between the same few numberings.
constexpr int least_tenure = 8;

// The numbering under the hunt, as a table of the meetings after the cap (every
// country capped alike), and per pair number and owner the iteration from which
// the number may go back to that owner. The one-pair countries of a group are
// one column more.
struct hunt {
    conflict_table table;
    std::size_t columns = 0;         // countries, and the one-pair column
    std::vector<std::int64_t> tabu;  // per pair number and column: the iteration it may return
    std::int64_t iteration = 0;
};

std::size_t column(const hunt& h, int owner)
{
    return owner == single_owner ? h.columns - 1 : at(owner);
}

// The change in late meetings that swapping the pairs at a and b would make; a
// belongs to a country.
std::int64_t swap_change(const hunt& h, int a, int b)
{
    return swap_change(h.table, a, b, play_in_round(*h.table.problem->sched, a, b));
}

struct swap_move {
    int a = 0, b = 0;
    std::int64_t change = std::numeric_limits<std::int64_t>::max();
    int ties = 0;
};

// A move that takes a pair back to a country it left lately is barred, unless it
// gives the fewest late meetings yet.
bool barred(const hunt& h, int a, int b, std::int64_t change, std::int64_t fewest)
{
    const owner_table& owner = h.table.owner;
    const bool back = h.tabu[at(a) * h.columns + column(h, owner[at(b)])] > h.iteration ||
                      h.tabu[at(b) * h.columns + column(h, owner[at(a)])] > h.iteration;
    return back && h.table.conflicts + change >= fewest;
}

// The best swap of a pair that meets a compatriot late with any other pair of its
// group, ties drawn at random; counts the swaps weighed in done.
swap_move best_swap(const hunt& h, std::int64_t fewest, std::mt19937_64& random, std::int64_t& done)
{
    const numbering_problem& p = *h.table.problem;
    const owner_table& owner = h.table.owner;
    swap_move best;
    for (int a = 1; a <= p.npairs; ++a) {
        if (h.table.own[at(a)] == 0 || frozen(p, a))
            continue;
        const group_range& range = p.groups[at(p.group_of[at(a)])];
        for (int b = range.first; b <= range.last; ++b) {
            if (owner[at(a)] == owner[at(b)] || frozen(p, b))
                continue;
            ++done;
            const std::int64_t change = swap_change(h, a, b);
            if (change > best.change || barred(h, a, b, change, fewest))
                continue;
            best.ties = change < best.change ? 1 : best.ties + 1;
            if (change < best.change || random() % static_cast<std::uint64_t>(best.ties) == 0)
                best = {a, b, change, best.ties};
        }
    }
    return best;
}

// Makes the move, and bars each pair from going back for a while.
void make_move(hunt& h, const swap_move& m, std::mt19937_64& random)
{
    const owner_table& owner = h.table.owner;
    const std::size_t from_a = column(h, owner[at(m.a)]), from_b = column(h, owner[at(m.b)]);
    trade_numbers(h.table, m.a, m.b);
    const auto tenure = [&] {
        return h.iteration + least_tenure +
               static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(least_tenure));
    };
    h.tabu[at(m.a) * h.columns + from_a] = tenure();
    h.tabu[at(m.b) * h.columns + from_b] = tenure();
}

}  // namespace

bool hunt_within_cap(const numbering_problem& p, owner_table& owner, int cap, std::int64_t trials,
                     std::uint64_t seed, search_clock& clock)
{
    hunt h;
    build_conflicts(h.table, p, owner, std::vector<int>(p.countries.size(), cap));
    h.columns = p.countries.size() + 1;
    h.tabu.assign((at(p.npairs) + 1) * h.columns, 0);
    std::mt19937_64 random(seed);
    const std::int64_t& late = h.table.conflicts;
    owner_table best = owner;
    std::int64_t fewest = late, done = 0, next_reading = swaps_per_clock_reading;
    while (late > 0 && done < trials) {
        ++h.iteration;
        if (done >= next_reading) {
            next_reading = done + swaps_per_clock_reading;
            if (time_is_up(clock))
                break;
        }
        swap_move m = best_swap(h, fewest, random, done);
        if (m.a == 0) {
            // Every way out is barred: lift the bars.
            std::fill(h.tabu.begin(), h.tabu.end(), 0);
            m = best_swap(h, fewest, random, done);
        }
        if (m.a == 0)
            break;
        make_move(h, m, random);
        if (late < fewest) {
            fewest = late;
            best = h.table.owner;
        }
    }
    owner = late > 0 ? best : h.table.owner;
    return late == 0;
}
