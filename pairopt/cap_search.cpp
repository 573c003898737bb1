#include "cap_search.h"

#include "lagrange.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>
#include <vector>

namespace {

constexpr int nodes_per_clock_reading = 1024;


const bit_word* set_row(const cap_search& search, std::size_t c, int index)
{
    return search.sets[c].bits.data() + static_cast<std::size_t>(index) * search.words;
}

// Enumerates the sets of one class, cheapest first; false when they exceed the
// room given (the class is then walked lazily) or time runs out.
bool enumerate_class(cap_search& search, const country_class& k, class_sets& out, std::size_t room,
                     search_clock& clock)
{
    set_walk walk;
    start_walk(walk, *search.problem, search.graph, k.need, search.graph.all.data(), 0, &clock);
    std::vector<bit_word> bits;
    std::vector<std::int64_t> cost;
    while (next_set(walk)) {
        if (cost.size() == room)
            return false;
        const std::size_t at = bits.size();
        bits.resize(at + search.words, 0);
        for (int k2 : walk.chosen)
            set_bit(bits.data() + at, k2);
        cost.push_back(square(walk.rounds.back()));
    }
    if (walk.timed_out)
        return false;
    std::vector<std::size_t> order(cost.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return cost[a] != cost[b] ? cost[a] < cost[b] : a < b;
    });
    out.bits.resize(bits.size());
    out.cost.resize(cost.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::copy_n(bits.begin() + static_cast<std::ptrdiff_t>(order[i] * search.words),
                    search.words, out.bits.begin() + static_cast<std::ptrdiff_t>(i * search.words));
        out.cost[i] = cost[order[i]];
    }
    out.reduced = out.cost;
    return true;
}

// Adds one to the count of every number of the set.
void count_numbers(int* counts, const bit_word* row, std::size_t words)
{
    for (std::size_t w = 0; w < words; ++w)
        for (bit_word bits = row[w]; bits != 0; bits &= bits - 1)
            ++counts[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
}

int group_of(const cap_search& search, int k)
{
    return search.problem->group_of[static_cast<std::size_t>(k)];
}

}  // namespace

bool prepare_cap(cap_search& search, const numbering_problem& p, int cap,
                 const std::vector<int>& least_round, const search_limits& limits,
                 search_clock& clock)
{
    search.problem = &p;
    search.clock = &clock;
    build_cap_graph(search.graph, p, cap);
    search.words = search.graph.words;
    search.sets.assign(p.classes.size(), class_sets{});
    search.price.assign(static_cast<std::size_t>(p.npairs) + 1, 0);
    search.price_scale = 1;
    search.priced_bound = 0;
    search.priced = false;
    search.prices_exact = false;
    init_memo(search.memo, search.words + p.classes.size(), limits.memo_bytes);
    std::size_t held = 0;
    for (std::size_t c = 0; c < p.classes.size(); ++c) {
        class_sets& sets = search.sets[c];
        // A held set takes its row of numbers, its cost and reduced cost, and an
        // entry in the candidate lists.
        const std::size_t bytes_per_set =
            search.words * sizeof(bit_word) + 2 * sizeof(std::int64_t) + sizeof(int);
        const std::size_t room =
            std::min({least_round[c] == 0 ? limits.apart_class_sets : limits.class_sets,
                      limits.total_sets - held, limits.set_bytes / bytes_per_set - held});
        if (!enumerate_class(search, p.classes[c], sets, room, clock)) {
            if (time_is_up(clock)) {
                search.timed_out = true;
                return false;
            }
            sets = class_sets{};
            sets.lazy = true;
            sets.least_cost = square(least_round[c]);
            continue;
        }
        if (sets.cost.size() < p.classes[c].members.size())
            return false;
        held += sets.cost.size();
        sets.least_cost = sets.cost.front();
    }
    return true;
}

void set_prices(cap_search& search, std::int64_t upper, std::size_t work)
{
    const numbering_problem& p = *search.problem;
    if (search.prices_exact)
        return;
    relaxation r;
    r.problem = &p;
    r.upper = upper;
    for (std::size_t c = 0; c < search.sets.size(); ++c) {
        const class_sets& sets = search.sets[c];
        if (sets.lazy)
            return;
        priced_class k;
        k.count = static_cast<int>(p.classes[c].members.size());
        k.size = p.classes[c].size;
        k.cost = sets.cost;
        for (std::size_t s = 0; s < sets.cost.size(); ++s) {
            const bit_word* row = set_row(search, c, static_cast<int>(s));
            for (int x = next_bit(row, 1, p.npairs); x > 0; x = next_bit(row, x + 1, p.npairs))
                k.members.push_back(x);
        }
        r.classes.push_back(std::move(k));
    }
    const prices found = find_prices(r, work, *search.clock);
    clear_memo(search.memo);
    search.price = found.price;
    search.price_scale = found.scale;
    search.priced_bound = found.bound;
    search.prices_exact = found.exact;
    search.priced = std::any_of(search.price.begin(), search.price.end(),
                                [](std::int64_t v) { return v != 0; });
    for (std::size_t c = 0; c < search.sets.size(); ++c) {
        class_sets& sets = search.sets[c];
        const std::size_t nsets = sets.cost.size();
        std::vector<std::int64_t> reduced(nsets);
        for (std::size_t s = 0; s < nsets; ++s) {
            reduced[s] = sets.cost[s] * search.price_scale;
            for (int i = 0; i < r.classes[c].size; ++i)
                reduced[s] -= search.price[static_cast<std::size_t>(
                    r.classes[c].members[s * static_cast<std::size_t>(r.classes[c].size) +
                                         static_cast<std::size_t>(i)])];
        }
        std::vector<std::size_t> order(nsets);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return reduced[a] != reduced[b] ? reduced[a] < reduced[b] : a < b;
        });
        class_sets sorted;
        sorted.least_cost = sets.least_cost;
        sorted.bits.resize(sets.bits.size());
        for (std::size_t i = 0; i < nsets; ++i) {
            std::copy_n(sets.bits.begin() + static_cast<std::ptrdiff_t>(order[i] * search.words),
                        search.words,
                        sorted.bits.begin() + static_cast<std::ptrdiff_t>(i * search.words));
            sorted.cost.push_back(sets.cost[order[i]]);
            sorted.reduced.push_back(reduced[order[i]]);
        }
        sets = std::move(sorted);
    }
}

std::int64_t sum_bound(const cap_search& search)
{
    std::int64_t bound = 0;
    for (std::size_t c = 0; c < search.sets.size(); ++c) {
        const class_sets& sets = search.sets[c];
        const auto m = search.problem->classes[c].members.size();
        if (sets.lazy)
            bound = saturating_add(
                bound, saturating_times(static_cast<std::int64_t>(m), sets.least_cost));
        else {
            std::vector<std::int64_t> costs = sets.cost;
            std::nth_element(costs.begin(), costs.begin() + static_cast<std::ptrdiff_t>(m - 1),
                             costs.end());
            for (std::size_t i = 0; i < m; ++i)
                bound = saturating_add(bound, costs[i]);
        }
    }
    return std::max(bound, search.priced_bound);
}

namespace {

bool out_of_time(cap_search& search)
{
    if (search.timed_out || search.stopped)
        return true;
    if (++search.nodes % nodes_per_clock_reading == 0 && time_is_up(*search.clock))
        search.timed_out = true;
    return search.timed_out;
}

void place(cap_search& search, int c, const bit_word* row, std::int64_t cost)
{
    for (std::size_t i = 0; i < search.words; ++i)
        search.used[i] |= row[i];
    --search.remaining[static_cast<std::size_t>(c)];
    search.cost = saturating_add(search.cost, cost);
    search.block_class.push_back(c);
    search.block_bits.insert(search.block_bits.end(), row, row + search.words);
}

void unplace(cap_search& search, int c, const bit_word* row, std::int64_t cost_before)
{
    for (std::size_t i = 0; i < search.words; ++i)
        search.used[i] &= ~row[i];
    ++search.remaining[static_cast<std::size_t>(c)];
    search.cost = cost_before;
    search.block_class.pop_back();
    search.block_bits.resize(search.block_bits.size() - search.words);
}

// A complete numbering: the k-th set placed for a class goes to its k-th country.
void record_solution(cap_search& search)
{
    const numbering_problem& p = *search.problem;
    owner_table owner(static_cast<std::size_t>(p.npairs) + 1, single_owner);
    std::vector<std::size_t> next_member(p.classes.size(), 0);
    for (std::size_t b = 0; b < search.block_class.size(); ++b) {
        const auto c = static_cast<std::size_t>(search.block_class[b]);
        const int country = p.classes[c].members[next_member[c]++];
        const bit_word* row = search.block_bits.data() + b * search.words;
        for (int k = next_bit(row, 1, p.npairs); k > 0; k = next_bit(row, k + 1, p.npairs))
            owner[static_cast<std::size_t>(k)] = country;
    }
    search.best = owner;
    search.best_sum = search.cost;
    search.found = true;
    // A numbering at the bound of the cap cannot be beaten within it: the rest
    // of the search could only prove that.
    search.stopped = search.stop_at_first || search.best_sum <= sum_bound(search);
    if (search.report != nullptr)
        report_score(*search.report, numbering_score(p, owner), elapsed_seconds(*search.clock));
}

// The walk over the held-back classes, once every held class is placed: the
// lowest free number goes to a set of a held-back class that starts there, or to
// a one-pair country of its group.
void lazy_level(cap_search& search, std::size_t depth)
{
    if (out_of_time(search))
        return;
    const numbering_problem& p = *search.problem;
    std::int64_t rest = 0;
    for (std::size_t c = 0; c < search.sets.size(); ++c)
        rest = saturating_add(rest, saturating_times(search.remaining[c], search.sets[c].least_cost));
    if (saturating_add(search.cost, rest) >= search.best_sum)
        return;
    std::vector<bit_word> free_numbers(search.words);
    for (std::size_t i = 0; i < search.words; ++i)
        free_numbers[i] = search.graph.all[i] & ~search.used[i];
    const int x = next_bit(free_numbers.data(), 1, p.npairs);
    if (x < 0) {
        record_solution(search);
        return;
    }
    const int g = group_of(search, x);
    if (depth >= search.walks.size())
        search.walks.emplace_back();
    set_walk& walk = search.walks[depth];
    for (std::size_t c = 0; c < search.sets.size(); ++c) {
        if (search.remaining[c] == 0)
            continue;
        const std::vector<int>& need = p.classes[c].need;
        // Every number below x is taken, so a class that still wants one there is lost.
        for (int h = 0; h < g; ++h)
            if (need[static_cast<std::size_t>(h)] > 0)
                return;
        if (need[static_cast<std::size_t>(g)] == 0)
            continue;
        start_walk(walk, p, search.graph, need, free_numbers.data(), x, search.clock);
        std::vector<bit_word> row(search.words);
        while (next_set(walk)) {
            const std::int64_t cost = square(walk.rounds.back());
            if (saturating_add(saturating_add(search.cost, cost),
                               rest - search.sets[c].least_cost) >= search.best_sum)
                continue;
            std::fill(row.begin(), row.end(), 0);
            for (int k : walk.chosen)
                set_bit(row.data(), k);
            const std::int64_t before = search.cost;
            place(search, static_cast<int>(c), row.data(), cost);
            lazy_level(search, depth + 1);
            unplace(search, static_cast<int>(c), row.data(), before);
            if (search.timed_out)
                return;
        }
        if (walk.timed_out) {
            search.timed_out = true;
            return;
        }
    }
    if (search.singles_left[static_cast<std::size_t>(g)] > 0) {
        --search.singles_left[static_cast<std::size_t>(g)];
        set_bit(search.used.data(), x);
        lazy_level(search, depth + 1);
        clear_bit(search.used.data(), x);
        ++search.singles_left[static_cast<std::size_t>(g)];
    }
}

constexpr int single_class = -1;

struct option {
    int cls;
    std::size_t position;  // in the class's list
    std::int64_t cost;
};

// The state of the search: the numbers taken, and per class the countries left
// and the start of its list.
const bit_word* state_key(cap_search& search)
{
    search.key.assign(search.used.begin(), search.used.end());
    for (std::size_t c = 0; c < search.sets.size(); ++c)
        search.key.push_back(static_cast<bit_word>(search.remaining[c]) << 32 |
                             static_cast<bit_word>(search.floor[c]));
    return search.key.data();
}

// Places one set and goes one level down, with every list cut to the sets that
// stay disjoint from it; the chosen class keeps only the sets after `after` in its
// list when the branch is on the class (its remaining sets then come later).
bool proved_before(cap_search& search);
void visit_level(cap_search& search, std::size_t base);

void descend(cap_search& search, std::size_t base, int cls, int set, std::int64_t cost,
             std::size_t after)
{
    if (out_of_time(search))
        return;
    // For a one-pair country, set is the number it takes.
    bit_word lone[1] = {0};
    std::vector<bit_word> lone_row;
    const bit_word* row;
    int floor = 0;
    const std::int64_t cost_before = search.cost;
    if (cls == single_class) {
        if (search.words == 1) {
            set_bit(lone, set);
            row = lone;
        } else {
            lone_row.assign(search.words, 0);
            set_bit(lone_row.data(), set);
            row = lone_row.data();
        }
        set_bit(search.used.data(), set);
    } else {
        floor = search.floor[static_cast<std::size_t>(cls)];
        if (after != 0)
            search.floor[static_cast<std::size_t>(cls)] = set + 1;
        row = set_row(search, static_cast<std::size_t>(cls), set);
        place(search, cls, row, cost);
    }
    if (!proved_before(search)) {
        const std::size_t nclasses = search.sets.size();
        const std::size_t words = search.words;
        const std::size_t pool_size = search.pool.size();
        const std::size_t child = search.spans.size();
        search.spans.resize(child + 2 * nclasses);
        for (std::size_t c = 0; c < nclasses; ++c) {
            std::size_t begin = search.spans[base + 2 * c], end = search.spans[base + 2 * c + 1];
            if (static_cast<int>(c) == cls && after != 0)
                begin = after;
            const std::size_t from = search.pool.size();
            if (!search.sets[c].lazy && search.remaining[c] > 0) {
                const bit_word* bits = search.sets[c].bits.data();
                for (std::size_t i = begin; i < end; ++i) {
                    const int s = search.pool[i];
                    const bit_word* candidate = bits + static_cast<std::size_t>(s) * words;
                    if (words == 1 ? (candidate[0] & row[0]) == 0 : disjoint(candidate, row, words))
                        search.pool.push_back(s);
                }
            }
            search.spans[child + 2 * c] = from;
            search.spans[child + 2 * c + 1] = search.pool.size();
        }
        visit_level(search, child);
        search.spans.resize(child);
        search.pool.resize(pool_size);
    }
    if (cls == single_class) {
        clear_bit(search.used.data(), set);
    } else {
        unplace(search, cls, row, cost_before);
        search.floor[static_cast<std::size_t>(cls)] = floor;
    }
}

// The prices of the free numbers, less those of the dearest free numbers of each
// group, as many as it has one-pair countries left.
std::int64_t priced_numbers(cap_search& search)
{
    if (!search.priced)
        return 0;
    const numbering_problem& p = *search.problem;
    std::int64_t total = 0;
    std::vector<std::int64_t> group_prices;
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        group_prices.clear();
        for (int k = p.groups[g].first; k <= p.groups[g].last; ++k)
            if (!has_bit(search.used.data(), k))
                group_prices.push_back(search.price[static_cast<std::size_t>(k)]);
        const auto t =
            std::min(static_cast<std::size_t>(search.singles_left[g]), group_prices.size());
        if (t > 0)
            std::nth_element(group_prices.begin(),
                             group_prices.begin() + static_cast<std::ptrdiff_t>(t - 1),
                             group_prices.end(), std::greater<>());
        total += std::accumulate(group_prices.begin() + static_cast<std::ptrdiff_t>(t),
                                 group_prices.end(), std::int64_t{0});
    }
    return total;
}

void explore_level(cap_search& search, std::size_t base)
{
    const numbering_problem& p = *search.problem;
    const std::size_t nclasses = search.sets.size();
    auto list_size = [&](std::size_t c) {
        return search.spans[base + 2 * c + 1] - search.spans[base + 2 * c];
    };

    // Bound: the prices of the free numbers, less the dearest ones that the
    // one-pair countries take, and every class its cheapest remaining sets at
    // their reduced costs. (With no prices: every class its cheapest sets.)
    // All in units of 1/price_scale.
    const std::int64_t scale = search.price_scale;
    std::int64_t bound = saturating_add(saturating_times(search.cost, scale), priced_numbers(search));
    bool held_left = false, lazy_left = false;
    for (std::size_t c = 0; c < nclasses; ++c) {
        const int m = search.remaining[c];
        if (m == 0)
            continue;
        if (search.sets[c].lazy) {
            lazy_left = true;
            bound = saturating_add(bound, saturating_times(m, saturating_times(search.sets[c].least_cost, scale)));
            continue;
        }
        held_left = true;
        if (list_size(c) < static_cast<std::size_t>(m))
            return;
        const std::size_t begin = search.spans[base + 2 * c];
        for (std::size_t i = begin; i < begin + static_cast<std::size_t>(m); ++i)
            bound = saturating_add(bound, search.sets[c].reduced[static_cast<std::size_t>(search.pool[i])]);
    }
    // A numbering must have a whole sum below the best one's.
    const std::int64_t most = search.best_sum == no_sum ? no_sum : (search.best_sum - 1) * scale;
    if (bound > most)
        return;
    if (!held_left) {
        if (lazy_left)
            lazy_level(search, 0);
        else
            record_solution(search);
        return;
    }

    // A set of class c in place of the dearest of its cheapest ones raises the
    // bound by the difference of their reduced costs: sets that would raise it
    // past the best sum can be in no better numbering below this state, and go.
    // The lists ascend by reduced cost, so each loses its tail.
    if (most != no_sum)
        for (std::size_t c = 0; c < nclasses; ++c) {
            const int m = search.remaining[c];
            if (m == 0 || search.sets[c].lazy)
                continue;
            const std::vector<std::int64_t>& reduced = search.sets[c].reduced;
            const std::size_t begin = search.spans[base + 2 * c];
            std::size_t& end = search.spans[base + 2 * c + 1];
            const auto dearest = reduced[static_cast<std::size_t>(
                search.pool[begin + static_cast<std::size_t>(m) - 1])];
            const std::int64_t limit = saturating_add(most - bound, dearest);
            end = static_cast<std::size_t>(
                std::upper_bound(search.pool.begin() + static_cast<std::ptrdiff_t>(begin),
                                 search.pool.begin() + static_cast<std::ptrdiff_t>(end), limit,
                                 [&](std::int64_t v, int set) {
                                     return v < reduced[static_cast<std::size_t>(set)];
                                 }) -
                search.pool.begin());
        }

    // Candidate sets per number, over the lists that are left.
    const std::size_t stride = static_cast<std::size_t>(p.npairs) + 1;
    const std::size_t count_at = base / (2 * nclasses) * stride;
    if (search.counts.size() < count_at + stride)
        search.counts.resize(count_at + stride);
    int* counts = search.counts.data() + count_at;
    std::fill(counts, counts + stride, 0);
    for (std::size_t c = 0; c < nclasses; ++c)
        if (!search.sets[c].lazy && search.remaining[c] > 0)
            for (std::size_t i = search.spans[base + 2 * c]; i < search.spans[base + 2 * c + 1];
                 ++i)
                count_numbers(counts, set_row(search, c, search.pool[i]), search.words);

    // Every free number goes to a held set or, in its group, to a one-pair
    // country or a held-back class. Numbers that no held set can take any more
    // must all find a one-pair country; the number with the fewest ways left is
    // the tightest place to branch. Groups with held-back classes are left out.
    int tight_number = 0;
    std::size_t tight_count = 0;
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        bool walked = false;
        for (std::size_t c = 0; c < nclasses && !walked; ++c)
            walked = search.sets[c].lazy && search.remaining[c] > 0 && p.classes[c].need[g] > 0;
        if (walked)
            continue;
        const int singles = search.singles_left[g];
        int stranded = 0;
        for (int k = p.groups[g].first; k <= p.groups[g].last; ++k) {
            if (has_bit(search.used.data(), k))
                continue;
            const auto count = static_cast<std::size_t>(counts[k]) + (singles > 0 ? 1 : 0);
            if (counts[k] == 0 && ++stranded > singles)
                return;
            if (tight_number == 0 || count < tight_count) {
                tight_number = k;
                tight_count = count;
            }
        }
    }
    std::size_t tight_class = nclasses;
    for (std::size_t c = 0; c < nclasses; ++c)
        if (!search.sets[c].lazy && search.remaining[c] > 0 &&
            (tight_class == nclasses || list_size(c) < list_size(tight_class)))
            tight_class = c;

    int only_class = -1;
    if (search.forced_number != 0 && search.block_class.empty()) {
        tight_number = search.forced_number;
        only_class = search.forced_class;
    } else if (tight_number == 0 || tight_count >= list_size(tight_class)) {
        // Branch on the class: the set tried is the first (in list order) of all
        // the sets that the class's remaining countries will hold.
        const std::size_t begin = search.spans[base + 2 * tight_class];
        const std::size_t end = search.spans[base + 2 * tight_class + 1];
        for (std::size_t i = begin; i < end && !search.timed_out && !search.stopped; ++i) {
            const int s = search.pool[i];
            descend(search, base, static_cast<int>(tight_class), s,
                    search.sets[tight_class].cost[static_cast<std::size_t>(s)], i + 1);
        }
        return;
    }

    // Branch on the number: one of the sets that hold it, cheapest first.
    std::vector<option> options;
    for (std::size_t c = 0; c < nclasses; ++c) {
        if (search.sets[c].lazy || search.remaining[c] == 0 ||
            (only_class >= 0 && c != static_cast<std::size_t>(only_class)))
            continue;
        for (std::size_t i = search.spans[base + 2 * c]; i < search.spans[base + 2 * c + 1]; ++i) {
            const int s = search.pool[i];
            if (has_bit(set_row(search, c, s), tight_number))
                options.push_back(
                    {static_cast<int>(c), i, search.sets[c].cost[static_cast<std::size_t>(s)]});
        }
    }
    // Ties in the order the options were gathered: class by class, down each list.
    std::sort(options.begin(), options.end(), [](const option& a, const option& b) {
        return a.cost != b.cost ? a.cost < b.cost
                                : std::pair(a.cls, a.position) < std::pair(b.cls, b.position);
    });
    // Or a one-pair country of its group, which costs nothing: tried first.
    const auto g = static_cast<std::size_t>(group_of(search, tight_number));
    if (only_class < 0 && search.singles_left[g] > 0) {
        --search.singles_left[g];
        descend(search, base, single_class, tight_number, 0, 0);
        ++search.singles_left[g];
    }
    for (const option& o : options) {
        if (search.timed_out || search.stopped)
            return;
        descend(search, base, o.cls, search.pool[o.position], o.cost, 0);
    }
}

// A state explored before to the end needs no second visit unless the sum it
// proved still beats the best numbering. Asked before the lists of the state are
// made, since most states come again.
bool proved_before(cap_search& search)
{
    const std::int64_t* proved = find_state(search.memo, state_key(search));
    return proved != nullptr &&
           (*proved == no_sum || saturating_add(search.cost, *proved) >= search.best_sum);
}

void visit_level(cap_search& search, std::size_t base)
{
    explore_level(search, base);
    if (search.timed_out || search.stopped)
        return;
    // Nothing below the best numbering is left in this state.
    store_state(search.memo, state_key(search),
                search.best_sum == no_sum ? no_sum : search.best_sum - search.cost);
}

}  // namespace

void run_cap_search(cap_search& search)
{
    const numbering_problem& p = *search.problem;
    const std::size_t nclasses = search.sets.size();
    search.used.assign(search.words, 0);
    search.remaining.clear();
    for (const country_class& k : p.classes)
        search.remaining.push_back(static_cast<int>(k.members.size()));
    search.singles_left = p.singles;
    search.pool.clear();
    search.spans.clear();
    search.block_class.clear();
    search.block_bits.clear();
    search.floor.assign(nclasses, 0);
    search.cost = 0;
    for (std::size_t c = 0; c < nclasses; ++c) {
        search.spans.push_back(search.pool.size());
        for (std::size_t s = 0; s < search.sets[c].cost.size(); ++s)
            search.pool.push_back(static_cast<int>(s));
        search.spans.push_back(search.pool.size());
    }
    visit_level(search, 0);
}
