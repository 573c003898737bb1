// The walk over the classes held back (too many sets to hold): once every held
// set is placed, the lowest free number that no one-pair country can take (or,
// for a first numbering, the tightest) goes to a set of a held-back class walked
// among its free partners, or to a one-pair country of its group.
#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "pairopt/cap/cap_walk.h"
#include "pairopt/core/parts.h"

namespace cap_walking {

namespace {

// The least cost of the countries left, every one at its class's cheapest set.
std::int64_t rest_at_least(const cap_walk& w)
{
    std::int64_t rest = 0;
    for (std::size_t c = 0; c < w.nclasses; ++c)
        rest = saturating_add(rest, saturating_times(w.remaining[c], sets_of(w, c).least_cost));
    return rest;
}

const bit_word* group_row(const cap_walk& w, std::size_t g)
{
    return w.group_rows.data() + g * w.words;
}

// The free numbers of group g among the free numbers that meet y no later than the cap.
int free_partners(const cap_walk& w, const bit_word* free_numbers, int y, std::size_t g)
{
    const bit_word* adj = neighbours(w.cs->graph, y);
    const bit_word* in_group = group_row(w, g);
    int count = 0;
    for (std::size_t i = 0; i < w.words; ++i)
        count += std::popcount(free_numbers[i] & adj[i] & in_group[i]);
    return count;
}

// Whether a country of class c can still hold free number y: it has free partners
// enough in every group for the rest of its pairs.
bool may_hold(const cap_walk& w, const bit_word* free_numbers, std::size_t c, int y)
{
    const std::vector<int>& need = w.problem->classes[c].need;
    const auto gy = at(w.problem->group_of[at(y)]);
    const fixed_rows& f = w.cs->fixed;
    if (need[gy] == 0 ||
        (f.pins && has_bit(f.pinned.data(), y) && !has_bit(f.required.data() + c * w.words, y)))
        return false;
    for (std::size_t g = 0; g < need.size(); ++g) {
        const int wanted = need[g] - (g == gy ? 1 : 0);
        if (wanted > 0 && free_partners(w, free_numbers, y, g) < wanted)
            return false;
    }
    return true;
}

// Where the walk over held-back classes goes next: a free number that no
// one-pair country can take, with the fewest classes and then the fewest free
// partners that could hold it (when the first numbering is all that is wanted);
// else the lowest free number. Dead when some free number has no holder at all.
struct lazy_choice {
    bool dead = false;
    int number = -1;  // -1: every number is taken
};

// Ways to hold free number y: the classes that may, and its free partners.
std::pair<int, int> holders(const cap_walk& w, const bit_word* free_numbers, int y)
{
    int classes = 0;
    for (std::size_t c = 0; c < w.nclasses; ++c)
        classes += w.remaining[c] > 0 && may_hold(w, free_numbers, c, y) ? 1 : 0;
    int partners = 0;
    const bit_word* adj = neighbours(w.cs->graph, y);
    for (std::size_t i = 0; i < w.words; ++i)
        partners += std::popcount(free_numbers[i] & adj[i]);
    return {classes, partners};
}

lazy_choice choose_lazy_number(const cap_walk& w, const bit_word* free_numbers)
{
    const numbering_problem& p = *w.problem;
    lazy_choice choice;
    choice.number = next_bit(free_numbers, 1, p.npairs);
    std::pair<int, int> tightest{1 << 30, 0};
    for (int y = choice.number; y > 0; y = next_bit(free_numbers, y + 1, p.npairs)) {
        if (w.singles_left[at(p.group_of[at(y)])] > 0)
            continue;
        const std::pair<int, int> ways = holders(w, free_numbers, y);
        if (ways.first == 0) {
            choice.dead = true;
            return choice;
        }
        if (w.options.stop_at_first && ways < tightest) {
            tightest = ways;
            choice.number = y;
        }
    }
    return choice;
}

// The cost of the set that the walk at `depth` has chosen with number x, whose
// latest round is `latest`; with parts, its numbers, ascending, go to the deal
// to the country's parts. Without, the set's numbers are not gathered at all:
// this is the search's hot path.
std::int64_t walked_set_cost(cap_walk& w, std::size_t depth, std::size_t c, int x, int latest)
{
    if (w.problem->parts.of_country.empty())
        return square(latest);
    std::vector<int>& numbers = w.lazy_numbers[depth];
    const std::vector<int>& chosen = w.walks[depth].chosen;
    numbers.assign(chosen.begin(), chosen.end());
    numbers.insert(std::upper_bound(numbers.begin(), numbers.end(), x), x);
    return set_cost(*w.problem, c, numbers.data(), numbers.size(), latest);
}

// The sets of held-back class c that hold free number x, each placed in turn
// with the rest of the walk below it; false once the search is over. The walk
// goes over the other numbers of the set, among x's free partners.
bool walk_lazy_class(cap_walk& w, std::size_t depth, std::size_t c, int x, std::int64_t rest)
{
    set_walk& walk = w.walks[depth];
    bit_word* partners = w.free_rows.data() + depth * w.words;
    bit_word* row = w.set_rows.data() + depth * w.words;
    const bit_word* adj = neighbours(w.cs->graph, x);
    const fixed_rows& f = w.cs->fixed;
    for (std::size_t i = 0; i < w.words; ++i)
        partners[i] = w.cs->graph.all[i] & ~w.used[i] & adj[i] &
                      (f.pins ? ~f.pinned[i] | f.required[c * w.words + i] : ~bit_word{0});
    std::vector<int>& need = w.lazy_need[depth];
    need = w.problem->classes[c].need;
    --need[at(w.problem->group_of[at(x)])];
    start_walk(walk, *w.problem, w.cs->graph, need, partners, 0, w.clock);
    while (next_set(walk)) {
        int latest = walk.size > 0 ? walk.rounds.back() : 0;
        for (int k : walk.chosen)
            latest = std::max(latest, play_in_round(*w.problem->sched, x, k));
        const std::int64_t cost = walked_set_cost(w, depth, c, x, latest);
        if (cost == refused_set)
            continue;
        if (saturating_add(saturating_add(w.cost, cost), rest - sets_of(w, c).least_cost) >=
            w.result.best_sum)
            continue;
        std::fill(row, row + w.words, 0);
        set_bit(row, x);
        for (int k : walk.chosen)
            set_bit(row, k);
        if (!set_honours_pins(f, c, row))
            continue;
        const std::int64_t before = w.cost;
        const int moves = set_moves(f, c, row);
        place(w, static_cast<int>(c), row, cost, moves);
        if (!past_moves(w))
            lazy_level(w, depth + 1);
        unplace(w, static_cast<int>(c), row, before, moves);
        if (over(w))
            return false;
    }
    if (walk.timed_out)
        w.result.timed_out = true;
    return !w.result.timed_out;
}

// One choice of the walk over held-back classes: the number chosen goes to a set
// of a held-back class that holds it, or to a one-pair country of its group.
void branch_lazy(cap_walk& w, std::size_t depth, int x, std::int64_t rest)
{
    const numbering_problem& p = *w.problem;
    const auto g = at(p.group_of[at(x)]);
    const bit_word* free_numbers = w.free_rows.data() + depth * w.words;
    for (std::size_t c = 0; c < w.nclasses; ++c) {
        if (w.remaining[c] == 0 || !may_hold(w, free_numbers, c, x))
            continue;
        if (!walk_lazy_class(w, depth, c, x, rest))
            return;
    }
    if (w.singles_left[g] > 0 && single_may_take(w, x)) {
        --w.singles_left[g];
        set_bit(w.used.data(), x);
        lazy_level(w, depth + 1);
        clear_bit(w.used.data(), x);
        ++w.singles_left[g];
    }
}

}  // namespace

// The walk over the held-back classes, once every held class is placed, with the
// memo of the states it explored.
void lazy_level(cap_walk& w, std::size_t depth)
{
    if (out_of_time(w))
        return;
    const std::int64_t rest = rest_at_least(w);
    if (saturating_add(w.cost, rest) >= w.result.best_sum || proved_before(w))
        return;
    bit_word* free_numbers = w.free_rows.data() + depth * w.words;
    for (std::size_t i = 0; i < w.words; ++i)
        free_numbers[i] = w.cs->graph.all[i] & ~w.used[i];
    const lazy_choice choice = choose_lazy_number(w, free_numbers);
    if (choice.dead)
        return;
    if (choice.number < 0) {
        record_solution(w);
        return;
    }
    // The free numbers' row is the walk's from here on: each level keeps its own.
    branch_lazy(w, depth, choice.number, rest);
    if (!over(w))
        store_proved(w);
}

}  // namespace cap_walking
