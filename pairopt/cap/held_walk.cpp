// The branching over the held sets of the classes: at every level the bound of
// the state by the prices of the free numbers and the reduced costs of the
// cheapest sets left, the lists cut to the sets that can still beat the best
// sum, then a branch on the free number with the fewest ways left or on the
// class with the shortest list.
#include <algorithm>
#include <bit>
#include <functional>
#include <utility>
#include <vector>

#include "pairopt/bounds/set_prices.h"
#include "pairopt/cap/cap_walk.h"

namespace cap_walking {

namespace {

// The lists of the level below: every list of the level at `base` cut to the sets
// that stay disjoint from row; the class cls keeps only the sets after `after`
// when the branch is on the class.
void make_child_lists(cap_walk& w, std::size_t base, int cls, std::size_t after,
                      const bit_word* row)
{
    const std::size_t child = w.spans.size();
    w.spans.resize(child + 2 * w.nclasses);
    for (std::size_t c = 0; c < w.nclasses; ++c) {
        std::size_t begin = list_begin(w, base, c);
        const std::size_t end = list_end(w, base, c);
        if (static_cast<int>(c) == cls && after != 0)
            begin = after;
        const std::size_t from = w.pool.size();
        if (open_class(w, c)) {
            const bit_word* bits = sets_of(w, c).bits.data();
            for (std::size_t i = begin; i < end; ++i) {
                const int s = w.pool[i];
                const bit_word* candidate = bits + static_cast<std::size_t>(s) * w.words;
                if (w.words == 1 ? (candidate[0] & row[0]) == 0 : disjoint(candidate, row, w.words))
                    w.pool.push_back(s);
            }
        }
        w.spans[child + 2 * c] = from;
        w.spans[child + 2 * c + 1] = w.pool.size();
    }
}

// Places one set (for a one-pair country, `set` is the number it takes) and goes
// one level down, unless the state is known.
void descend(cap_walk& w, std::size_t base, int cls, int set, std::int64_t cost, std::size_t after)
{
    if (out_of_time(w))
        return;
    const std::int64_t cost_before = w.cost;
    int floor = 0;
    int moves = 0;
    const bit_word* row = nullptr;
    if (cls == single_class) {
        std::fill(w.lone.begin(), w.lone.end(), 0);
        set_bit(w.lone.data(), set);
        row = w.lone.data();
        set_bit(w.used.data(), set);
    } else {
        floor = w.floor[at(cls)];
        if (after != 0)
            w.floor[at(cls)] = set + 1;
        row = set_row(w, at(cls), set);
        moves = held_moves(w, at(cls), set);
        place(w, cls, row, cost, moves);
    }
    if (!past_moves(w) && !proved_before(w)) {
        const std::size_t spans = w.spans.size(), pool = w.pool.size();
        make_child_lists(w, base, cls, after, row);
        visit_level(w, spans);
        w.spans.resize(spans);
        w.pool.resize(pool);
    }
    if (cls == single_class) {
        clear_bit(w.used.data(), set);
    } else {
        unplace(w, cls, row, cost_before, moves);
        w.floor[at(cls)] = floor;
    }
}

// The prices of the free numbers, less those of the dearest free numbers of each
// group, as many as it has one-pair countries left.
std::int64_t priced_numbers(cap_walk& w)
{
    if (!w.cs->prices.priced)
        return 0;
    return free_number_prices(*w.problem, w.cs->prices.price, w.used.data(), w.singles_left.data(),
                              w.prices);
}

// The bound of a state, in units of 1/scale: the prices of the free numbers, less
// the dearest ones that the one-pair countries take, and every class its cheapest
// remaining sets at their reduced costs. (With no prices: every class its cheapest
// sets.)
struct level_bound {
    bool dead = false;  // some held class has fewer sets left than countries
    std::int64_t bound = 0;
    bool held_left = false, lazy_left = false;
};

level_bound bound_of_level(cap_walk& w, std::size_t base)
{
    const std::int64_t scale = w.cs->prices.scale;
    level_bound b;
    b.bound = saturating_add(saturating_times(w.cost, scale), priced_numbers(w));
    for (std::size_t c = 0; c < w.nclasses; ++c) {
        const int m = w.remaining[c];
        if (m == 0)
            continue;
        const class_sets& sets = sets_of(w, c);
        if (sets.lazy) {
            b.lazy_left = true;
            b.bound = saturating_add(b.bound,
                                     saturating_times(m, saturating_times(sets.least_cost, scale)));
            continue;
        }
        b.held_left = true;
        if (list_size(w, base, c) < static_cast<std::size_t>(m)) {
            b.dead = true;
            return b;
        }
        const std::size_t begin = list_begin(w, base, c);
        for (std::size_t i = begin; i < begin + static_cast<std::size_t>(m); ++i)
            b.bound = saturating_add(b.bound, sets.reduced[at(w.pool[i])]);
    }
    return b;
}

// A set of class c in place of the dearest of its cheapest ones raises the bound
// by the difference of their reduced costs: sets that would raise it past the
// best sum can be in no better numbering below this state, and go. The lists
// ascend by reduced cost, so each loses its tail.
void trim_lists(cap_walk& w, std::size_t base, std::int64_t most, std::int64_t bound)
{
    for (std::size_t c = 0; c < w.nclasses; ++c) {
        const int m = w.remaining[c];
        if (!open_class(w, c))
            continue;
        const std::vector<std::int64_t>& reduced = sets_of(w, c).reduced;
        const std::size_t begin = list_begin(w, base, c);
        std::size_t& end = w.spans[base + 2 * c + 1];
        const std::int64_t dearest = reduced[at(w.pool[begin + static_cast<std::size_t>(m) - 1])];
        const std::int64_t limit = saturating_add(most - bound, dearest);
        const auto first = w.pool.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = w.pool.begin() + static_cast<std::ptrdiff_t>(end);
        end = static_cast<std::size_t>(
            std::upper_bound(first, last, limit,
                             [&](std::int64_t v, int set) { return v < reduced[at(set)]; }) -
            w.pool.begin());
    }
}

// Candidate sets per number, over the lists that are left, in the level's own
// row of counts. The rows grow with the deepest level reached: a level per set
// or one-pair country placed, far fewer than the pair numbers in most fields.
const int* count_candidates(cap_walk& w, std::size_t base)
{
    const std::size_t stride = at(w.problem->npairs) + 1;
    const std::size_t level_row = base / (2 * w.nclasses) * stride;
    if (w.counts.size() < level_row + stride)
        w.counts.resize(level_row + stride);
    int* counts = w.counts.data() + level_row;
    std::fill(counts, counts + stride, 0);
    for (std::size_t c = 0; c < w.nclasses; ++c) {
        if (!open_class(w, c))
            continue;
        for (std::size_t i = list_begin(w, base, c); i < list_end(w, base, c); ++i) {
            const bit_word* row = set_row(w, c, w.pool[i]);
            for (std::size_t word = 0; word < w.words; ++word)
                for (bit_word bits = row[word]; bits != 0; bits &= bits - 1)
                    ++counts[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
        }
    }
    return counts;
}

// Where to branch: on the free number with the fewest ways left, or on the class
// with the shortest list.
struct branch_choice {
    bool dead = false;  // a number that nobody can take any more
    int number = 0;     // 0: branch on the class
    std::size_t count = 0;
    std::size_t cls = 0;
};

// Every free number goes to a held set or, in its group, to a one-pair country
// or a held-back class. Numbers that no held set can take any more must all find
// a one-pair country; the number with the fewest ways left is the tightest place
// to branch. Groups with held-back classes are left out.
branch_choice tightest_number(const cap_walk& w, const int* counts)
{
    const numbering_problem& p = *w.problem;
    branch_choice choice;
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        bool walked = false;
        for (std::size_t c = 0; c < w.nclasses && !walked; ++c)
            walked = sets_of(w, c).lazy && w.remaining[c] > 0 && p.classes[c].need[g] > 0;
        if (walked)
            continue;
        const int singles = w.singles_left[g];
        int stranded = 0;
        for (int k = p.groups[g].first; k <= p.groups[g].last; ++k) {
            if (has_bit(w.used.data(), k))
                continue;
            const auto count = static_cast<std::size_t>(counts[k]) + (singles > 0 ? 1 : 0);
            if (counts[k] == 0 && ++stranded > singles) {
                choice.dead = true;
                return choice;
            }
            if (choice.number == 0 || count < choice.count) {
                choice.number = k;
                choice.count = count;
            }
        }
    }
    return choice;
}

branch_choice choose_branch(const cap_walk& w, std::size_t base, const int* counts)
{
    branch_choice choice = tightest_number(w, counts);
    if (choice.dead)
        return choice;
    choice.cls = w.nclasses;
    for (std::size_t c = 0; c < w.nclasses; ++c)
        if (open_class(w, c) &&
            (choice.cls == w.nclasses || list_size(w, base, c) < list_size(w, base, choice.cls)))
            choice.cls = c;
    return choice;
}

// Branch on the class: the set tried is the first (in list order) of all the sets
// that the class's remaining countries will hold.
void branch_on_class(cap_walk& w, std::size_t base, std::size_t c)
{
    for (std::size_t i = list_begin(w, base, c); i < list_end(w, base, c) && !over(w); ++i) {
        const int s = w.pool[i];
        descend(w, base, static_cast<int>(c), s, sets_of(w, c).cost[at(s)], i + 1);
    }
}

// Branch on the number: a one-pair country of its group first (it costs
// nothing), then one of the sets that hold it, cheapest first.
void branch_on_number(cap_walk& w, std::size_t base, int number, int only_class)
{
    const std::size_t first = w.branches.size();
    for (std::size_t c = 0; c < w.nclasses; ++c) {
        if (!open_class(w, c) || (only_class >= 0 && c != at(only_class)))
            continue;
        for (std::size_t i = list_begin(w, base, c); i < list_end(w, base, c); ++i) {
            const int s = w.pool[i];
            if (has_bit(set_row(w, c, s), number))
                w.branches.push_back({static_cast<int>(c), i, sets_of(w, c).cost[at(s)]});
        }
    }
    // Ties in the order the options were gathered: class by class, down each list.
    std::sort(w.branches.begin() + static_cast<std::ptrdiff_t>(first), w.branches.end(),
              [](const option& a, const option& b) {
                  return a.cost != b.cost
                             ? a.cost < b.cost
                             : std::pair(a.cls, a.position) < std::pair(b.cls, b.position);
              });
    const auto g = at(w.problem->group_of[at(number)]);
    if (only_class < 0 && w.singles_left[g] > 0 && single_may_take(w, number)) {
        --w.singles_left[g];
        descend(w, base, single_class, number, 0, 0);
        ++w.singles_left[g];
    }
    for (std::size_t i = first; i < w.branches.size() && !over(w); ++i)
        descend(w, base, w.branches[i].cls, w.pool[w.branches[i].position], w.branches[i].cost, 0);
    w.branches.resize(first);
}

void explore_level(cap_walk& w, std::size_t base)
{
    const level_bound b = bound_of_level(w, base);
    if (b.dead)
        return;
    // A numbering must have a whole sum below the best one's.
    const std::int64_t best = w.result.best_sum;
    const std::int64_t most =
        best == most_sum_value ? most_sum_value : saturating_times(best - 1, w.cs->prices.scale);
    if (b.bound > most)
        return;
    if (!b.held_left) {
        if (b.lazy_left)
            lazy_level(w, 0);
        else
            record_solution(w);
        return;
    }
    if (most != most_sum_value)
        trim_lists(w, base, most, b.bound);
    const branch_choice choice = choose_branch(w, base, count_candidates(w, base));
    if (choice.dead)
        return;
    if (w.options.forced_number != 0 && w.block_class.empty())
        branch_on_number(w, base, w.options.forced_number, w.options.forced_class);
    else if (choice.number == 0 || choice.count >= list_size(w, base, choice.cls))
        branch_on_class(w, base, choice.cls);
    else
        branch_on_number(w, base, choice.number, -1);
}

}  // namespace

void visit_level(cap_walk& w, std::size_t base)
{
    explore_level(w, base);
    if (!over(w))
        store_proved(w);
}

}  // namespace cap_walking
