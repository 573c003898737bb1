#include "pairopt/cap/cap_search.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "pairopt/cap/state_memo.h"

namespace {

// Nodes of the search between two readings of the clock.
constexpr int nodes_per_clock_reading = 1024;

// The class of a one-pair country in a branch: the set is the number it takes.
constexpr int single_class = -1;

// One way to give the branching number a set: the set at `position` of the
// class's list, at its cost.
struct option {
    int cls;
    std::size_t position;
    std::int64_t cost;
};

// The state of one search, sized once for the cap, never shared. Per open level
// of the walk: a span of every class's candidate list in `pool`, the candidate
// sets per number in `counts`, the ways to branch in `options`.
struct cap_walk {
    const cap_sets* cs = nullptr;
    const numbering_problem* problem = nullptr;
    cap_search_options options;
    search_clock* clock = nullptr;
    std::size_t words = 0;
    std::size_t nclasses = 0;

    std::vector<bit_word> used;      // the numbers taken
    std::vector<int> remaining;      // countries of each class still to place
    std::vector<int> singles_left;   // per group
    std::vector<int> floor;          // per class: its list holds no set below this index
    std::vector<int> pool;           // candidate lists of every open level
    std::vector<std::size_t> spans;  // begin and end in pool of each class's list, per level
    std::vector<int> counts;         // candidate sets per number, per open level
    std::vector<option> branches;    // the options of every open level
    std::vector<int> block_class;    // the sets placed, in order
    std::vector<bit_word> block_bits;
    std::deque<set_walk> walks;        // one per level of the walk over held-back classes
    std::vector<bit_word> free_rows;   // per level of that walk: the numbers still free
    std::vector<bit_word> set_rows;    // per level of that walk: the set placed
    std::vector<bit_word> lone;        // the row of a one-pair country's number
    std::vector<bit_word> group_rows;  // per group: its numbers
    std::vector<std::vector<int>>
        lazy_need;                     // per level of that walk: the pairs of the set still to walk
    std::vector<std::int64_t> prices;  // scratch: the free numbers' prices in one group
    state_memo memo;
    std::vector<bit_word> key;  // scratch: the key of the state at hand
    std::int64_t cost = 0;
    std::int64_t nodes = 0;
    cap_result result;
};

const class_sets& sets_of(const cap_walk& w, std::size_t c) { return w.cs->sets[c]; }

const bit_word* set_row(const cap_walk& w, std::size_t c, int index)
{
    return sets_of(w, c).bits.data() + static_cast<std::size_t>(index) * w.words;
}

std::size_t list_begin(const cap_walk& w, std::size_t base, std::size_t c)
{
    return w.spans[base + 2 * c];
}
std::size_t list_end(const cap_walk& w, std::size_t base, std::size_t c)
{
    return w.spans[base + 2 * c + 1];
}
std::size_t list_size(const cap_walk& w, std::size_t base, std::size_t c)
{
    return list_end(w, base, c) - list_begin(w, base, c);
}

// True for a class whose sets are held and of which countries are left to place.
bool open_class(const cap_walk& w, std::size_t c)
{
    return !sets_of(w, c).lazy && w.remaining[c] > 0;
}

bool over(const cap_walk& w) { return w.result.timed_out || w.result.stopped; }

bool out_of_time(cap_walk& w)
{
    if (over(w))
        return true;
    if (++w.nodes % nodes_per_clock_reading != 0)
        return false;
    if (time_is_up(*w.clock))
        w.result.timed_out = true;
    else if (w.options.shared != nullptr)
        w.result.best_sum = std::min(w.result.best_sum, sum_to_beat(*w.options.shared, w.cs->cap));
    return over(w);
}

void place(cap_walk& w, int c, const bit_word* row, std::int64_t cost)
{
    for (std::size_t i = 0; i < w.words; ++i)
        w.used[i] |= row[i];
    --w.remaining[at(c)];
    w.cost = saturating_add(w.cost, cost);
    w.block_class.push_back(c);
    w.block_bits.insert(w.block_bits.end(), row, row + w.words);
}

void unplace(cap_walk& w, int c, const bit_word* row, std::int64_t cost_before)
{
    for (std::size_t i = 0; i < w.words; ++i)
        w.used[i] &= ~row[i];
    ++w.remaining[at(c)];
    w.cost = cost_before;
    w.block_class.pop_back();
    w.block_bits.resize(w.block_bits.size() - w.words);
}

// A numbering found within the cap, of this sum, as the best: posted to the
// shared best when there is one.
void take_found(cap_walk& w, const owner_table& owner, std::int64_t sum, bool stopped)
{
    cap_result& r = w.result;
    r.best = owner;
    r.best_sum = sum;
    r.found = true;
    r.stopped = stopped;
    if (w.options.shared != nullptr)
        post_numbering(*w.options.shared, owner, *w.clock);
}

// A complete numbering: the k-th set placed for a class goes to its k-th country.
void record_solution(cap_walk& w)
{
    const numbering_problem& p = *w.problem;
    owner_table owner(at(p.npairs) + 1, single_owner);
    std::vector<std::size_t> next_member(w.nclasses, 0);
    for (std::size_t b = 0; b < w.block_class.size(); ++b) {
        const auto c = at(w.block_class[b]);
        const int country = p.classes[c].members[next_member[c]++];
        const bit_word* row = w.block_bits.data() + b * w.words;
        for (int k = next_bit(row, 1, p.npairs); k > 0; k = next_bit(row, k + 1, p.npairs))
            owner[at(k)] = country;
    }
    // A numbering at the bound of the cap cannot be beaten within it: the rest
    // of the search could only prove that.
    take_found(w, owner, w.cost, w.options.stop_at_first || w.cost <= sum_bound(*w.cs));
}

void lazy_level(cap_walk& w, std::size_t depth);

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
    if (need[gy] == 0)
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

// The sets of held-back class c that hold free number x, each placed in turn
// with the rest of the walk below it; false once the search is over. The walk
// goes over the other numbers of the set, among x's free partners.
bool walk_lazy_class(cap_walk& w, std::size_t depth, std::size_t c, int x, std::int64_t rest)
{
    set_walk& walk = w.walks[depth];
    bit_word* partners = w.free_rows.data() + depth * w.words;
    bit_word* row = w.set_rows.data() + depth * w.words;
    const bit_word* adj = neighbours(w.cs->graph, x);
    for (std::size_t i = 0; i < w.words; ++i)
        partners[i] = w.cs->graph.all[i] & ~w.used[i] & adj[i];
    std::vector<int>& need = w.lazy_need[depth];
    need = w.problem->classes[c].need;
    --need[at(w.problem->group_of[at(x)])];
    start_walk(walk, *w.problem, w.cs->graph, need, partners, 0, w.clock);
    while (next_set(walk)) {
        int latest = walk.size > 0 ? walk.rounds.back() : 0;
        for (int k : walk.chosen)
            latest = std::max(latest, play_in_round(*w.problem->sched, x, k));
        const std::int64_t cost = square(latest);
        if (saturating_add(saturating_add(w.cost, cost), rest - sets_of(w, c).least_cost) >=
            w.result.best_sum)
            continue;
        std::fill(row, row + w.words, 0);
        set_bit(row, x);
        for (int k : walk.chosen)
            set_bit(row, k);
        const std::int64_t before = w.cost;
        place(w, static_cast<int>(c), row, cost);
        lazy_level(w, depth + 1);
        unplace(w, static_cast<int>(c), row, before);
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
    if (w.singles_left[g] > 0) {
        --w.singles_left[g];
        set_bit(w.used.data(), x);
        lazy_level(w, depth + 1);
        clear_bit(w.used.data(), x);
        ++w.singles_left[g];
    }
}

// The state of the search: the numbers taken, and per class the countries left
// and the start of its list.
const bit_word* state_key(cap_walk& w)
{
    w.key.assign(w.used.begin(), w.used.end());
    for (std::size_t c = 0; c < w.nclasses; ++c)
        w.key.push_back(static_cast<bit_word>(w.remaining[c]) << 32 |
                        static_cast<bit_word>(w.floor[c]));
    return w.key.data();
}

// A state explored before to the end needs no second visit unless the sum it
// proved still beats the best numbering. Asked before the lists of the state are
// made, since most states come again.
bool proved_before(cap_walk& w)
{
    const std::int64_t* proved = find_state(w.memo, state_key(w));
    return proved != nullptr &&
           (*proved == most_sum_value || saturating_add(w.cost, *proved) >= w.result.best_sum);
}

// Nothing below the best numbering is left in the state at hand.
void store_proved(cap_walk& w)
{
    const std::int64_t best = w.result.best_sum;
    store_state(w.memo, state_key(w), best == most_sum_value ? most_sum_value : best - w.cost);
}

void visit_level(cap_walk& w, std::size_t base);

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
        place(w, cls, row, cost);
    }
    if (!proved_before(w)) {
        const std::size_t spans = w.spans.size(), pool = w.pool.size();
        make_child_lists(w, base, cls, after, row);
        visit_level(w, spans);
        w.spans.resize(spans);
        w.pool.resize(pool);
    }
    if (cls == single_class) {
        clear_bit(w.used.data(), set);
    } else {
        unplace(w, cls, row, cost_before);
        w.floor[at(cls)] = floor;
    }
}

// The prices of the free numbers, less those of the dearest free numbers of each
// group, as many as it has one-pair countries left.
std::int64_t priced_numbers(cap_walk& w)
{
    if (!w.cs->prices.priced)
        return 0;
    const numbering_problem& p = *w.problem;
    std::int64_t total = 0;
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        w.prices.clear();
        for (int k = p.groups[g].first; k <= p.groups[g].last; ++k)
            if (!has_bit(w.used.data(), k))
                w.prices.push_back(w.cs->prices.price[at(k)]);
        const auto t = std::min(static_cast<std::size_t>(w.singles_left[g]), w.prices.size());
        if (t > 0)
            std::nth_element(w.prices.begin(),
                             w.prices.begin() + static_cast<std::ptrdiff_t>(t - 1), w.prices.end(),
                             std::greater<>());
        for (std::size_t i = t; i < w.prices.size(); ++i)
            total = saturating_add(total, w.prices[i]);
    }
    return total;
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
    if (only_class < 0 && w.singles_left[g] > 0) {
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

void visit_level(cap_walk& w, std::size_t base)
{
    explore_level(w, base);
    if (!over(w))
        store_proved(w);
}

// The walk at its root: nothing placed, every class's list whole. The scratch
// rows are sized for the deepest walk, one level per pair number at most.
void start_cap_walk(cap_walk& w, const cap_sets& cs, const cap_search_options& options,
                    search_clock& clock)
{
    const numbering_problem& p = *cs.problem;
    w.cs = &cs;
    w.problem = &p;
    w.options = options;
    w.clock = &clock;
    w.words = cs.words;
    w.nclasses = cs.sets.size();
    w.result.best_sum = options.best_sum;
    w.used.assign(w.words, 0);
    for (const country_class& k : p.classes)
        w.remaining.push_back(static_cast<int>(k.members.size()));
    w.singles_left = p.singles;
    w.floor.assign(w.nclasses, 0);
    const std::size_t levels = at(p.npairs) + 2;
    w.free_rows.assign(levels * w.words, 0);
    w.set_rows.assign(levels * w.words, 0);
    w.walks.resize(levels);
    w.lazy_need.resize(levels);
    w.group_rows.assign(p.groups.size() * w.words, 0);
    for (std::size_t g = 0; g < p.groups.size(); ++g)
        for (int k = p.groups[g].first; k <= p.groups[g].last; ++k)
            set_bit(w.group_rows.data() + g * w.words, k);
    w.lone.assign(w.words, 0);
    init_memo(w.memo, w.words + w.nclasses, options.memo_bytes);
    for (std::size_t c = 0; c < w.nclasses; ++c) {
        w.spans.push_back(w.pool.size());
        for (std::size_t s = 0; s < cs.sets[c].cost.size(); ++s)
            w.pool.push_back(static_cast<int>(s));
        w.spans.push_back(w.pool.size());
    }
}

}  // namespace

cap_result search_cap(const cap_sets& sets, const cap_search_options& options, search_clock& clock)
{
    cap_walk w;
    start_cap_walk(w, sets, options, clock);
    visit_level(w, 0);
    w.result.nodes = w.nodes;
    w.result.forgot = w.memo.emptied > 0;
    return w.result;
}
