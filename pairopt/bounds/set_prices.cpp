// The set prices: the relaxation's exact value at whole prices, the program of
// dealing the numbers out built a column at a time as its duals call for sets,
// and the rounding of the best duals met to whole multiples of 1/scale.
#include "pairopt/bounds/set_prices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "pairopt/bounds/cover_lp.h"

namespace {

// Sets that enter the program at once per class and round of pricing, at most.
constexpr std::size_t columns_per_round = 32;
// A set's reduced cost must be below this for it to enter.
constexpr double entry_tolerance = 1e-6;
// Artificial columns at less than this in all are out of the optimum.
constexpr double artificial_tolerance = 1e-9;
// An optimum that falls short of the best value met by less than this is it.
constexpr double optimum_tolerance = 1e-6;
// A real bound this far above the upper sum proves it whole, whatever the
// rounding of the prices.
constexpr double whole_sum_margin = 0.5;
// Pivots of one solve of the program, at most.
constexpr std::int64_t pivots_per_solve = 20000;
// The artificial columns start at the upper sum and are made this much dearer
// whenever the optimum still uses them, this many times at most.
constexpr double artificial_growth = 8;
constexpr int artificial_raises = 8;
// Whole prices stay below this in magnitude, so that a bound's sum of some
// hundreds of them and of scaled set costs stays well inside 64 bits.
constexpr double largest_price = 0x1p44;

// The least whole sum not below value / scale.
std::int64_t whole_bound(std::int64_t value, std::int64_t scale)
{
    return value >= 0 ? value / scale + (value % scale != 0 ? 1 : 0) : -((-value) / scale);
}

// The units of the prices: as fine as 1/1024, coarser when the sums are so large
// that the scaled values could leave 64 bits.
std::int64_t price_scale(const set_relaxation& r)
{
    std::int64_t scale = 1024;
    const std::int64_t room = std::int64_t{1} << 32;
    while (scale > 1 && r.upper >= room / scale)
        scale /= 2;
    return scale;
}

// Sums of whole values are held at the limits of 64 bits, as the score's are; real
// ones need no care.
inline std::int64_t plus(std::int64_t a, std::int64_t b) { return saturating_add(a, b); }
inline double plus(double a, double b) { return a + b; }

template <typename Value>
Value sum_of(typename std::vector<Value>::const_iterator from,
             typename std::vector<Value>::const_iterator to)
{
    Value total{0};
    for (; from != to; ++from)
        total = plus(total, *from);
    return total;
}

// The free prices of one group into scratch (every price when used is null), the
// dearest `take` of them first; their count, when fewer, is taken instead.
template <typename Value>
std::size_t dearest_first(const group_range& g, const std::vector<Value>& price,
                          const bit_word* used, std::size_t take, std::vector<Value>& scratch)
{
    scratch.clear();
    for (int k = g.first; k <= g.last; ++k)
        if (used == nullptr || !has_bit(used, k))
            scratch.push_back(price[at(k)]);
    take = std::min(take, scratch.size());
    if (take > 0)
        std::nth_element(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(take - 1),
                         scratch.end(), std::greater<>());
    return take;
}

// Each class its cheapest sets at their reduced costs, as many as it has countries.
template <typename Value>
Value cheapest_sets(const priced_class& c, const std::vector<Value>& price, Value scale,
                    std::vector<Value>& reduced)
{
    const std::size_t nsets = c.cost.size();
    reduced.resize(nsets);
    for (std::size_t s = 0; s < nsets; ++s)
        reduced[s] = reduced_cost(c, s, price, scale);  // scale is 1 for large costs
    const auto k = static_cast<std::ptrdiff_t>(std::min<std::size_t>(at(c.count), nsets));
    std::nth_element(reduced.begin(), reduced.begin() + k - 1, reduced.end());
    return sum_of<Value>(reduced.begin(), reduced.begin() + k);
}

// The relaxation's value at the given prices: the prices of all numbers, each
// class its cheapest sets at their cost (times scale) less their prices, less the
// dearest prices of each group, as many as it has one-pair countries. Exact for
// whole prices; real prices (scale 1) for the search of the program's duals.
template <typename Value>
Value value_at(const set_relaxation& r, const std::vector<Value>& price, Value scale,
               std::vector<Value>& reduced)
{
    const numbering_problem& p = *r.problem;
    Value value = sum_of<Value>(price.begin() + 1, price.end());
    for (const priced_class& c : r.classes)
        value = plus(value, cheapest_sets(c, price, scale, reduced));
    std::vector<Value> group_prices;
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        if (p.singles[g] == 0)
            continue;
        const std::size_t t =
            dearest_first(p.groups[g], price, nullptr, at(p.singles[g]), group_prices);
        const auto end = group_prices.begin() + static_cast<std::ptrdiff_t>(t);
        value = plus(value, -sum_of<Value>(group_prices.begin(), end));
    }
    return value;
}

// The relaxation's value at whole prices, in units of 1/scale.
std::int64_t relaxed_value(const set_relaxation& r, const std::vector<std::int64_t>& price,
                           std::int64_t scale)
{
    std::vector<std::int64_t> reduced;
    return value_at(r, price, scale, reduced);
}

// The program of dealing the numbers out as sets, as far as it is built: its rows
// are one per pair number (row k - 1 for number k), one per class (its
// countries), one per group with one-pair countries (their count); its columns
// the sets entered so far.
struct set_program {
    cover_lp lp;
    int first_class_row = 0;
    std::vector<std::vector<unsigned char>> entered;  // per class and set
    std::vector<int> column;                          // scratch: the rows of a column
    double artificial = 1;                            // the cost of the artificial columns
};

void enter_set(set_program& sp, const set_relaxation& r, std::size_t c, std::size_t s)
{
    const priced_class& k = r.classes[c];
    sp.entered[c][s] = 1;
    sp.column.clear();
    const int* m = k.members.data() + s * at(k.size);
    for (int i = 0; i < k.size; ++i)
        sp.column.push_back(m[i] - 1);
    std::sort(sp.column.begin(), sp.column.end());
    sp.column.push_back(sp.first_class_row + static_cast<int>(c));
    add_column(sp.lp, sp.column.data(), static_cast<int>(sp.column.size()),
               static_cast<double>(k.cost[s]));
}

// The rows, and the first columns: every number of a group with one-pair
// countries may go to one of them; every class starts with its cheapest sets.
void start_program(set_program& sp, const set_relaxation& r)
{
    const numbering_problem& p = *r.problem;
    sp.first_class_row = p.npairs;
    std::vector<double> rhs(at(p.npairs), 1.0);
    for (const priced_class& c : r.classes)
        rhs.push_back(c.count);
    std::vector<int> group_row(p.groups.size(), -1);
    for (std::size_t g = 0; g < p.groups.size(); ++g)
        if (p.singles[g] > 0) {
            group_row[g] = static_cast<int>(rhs.size());
            rhs.push_back(p.singles[g]);
        }
    sp.artificial = static_cast<double>(std::max<std::int64_t>(r.upper, 1));
    start_cover_lp(sp.lp, rhs, sp.artificial);
    for (std::size_t g = 0; g < p.groups.size(); ++g)
        for (int k = p.groups[g].first; group_row[g] >= 0 && k <= p.groups[g].last; ++k) {
            sp.column = {k - 1, group_row[g]};
            add_column(sp.lp, sp.column.data(), 2, 0.0);
        }
    sp.entered.resize(r.classes.size());
    for (std::size_t c = 0; c < r.classes.size(); ++c) {
        sp.entered[c].assign(r.classes[c].cost.size(), 0);
        const std::size_t first = std::min(r.classes[c].cost.size(), columns_per_round);
        for (std::size_t s = 0; s < first; ++s)
            enter_set(sp, r, c, s);
    }
}

// One round of pricing: every set not yet in the program against the duals; the
// most negative of each class enter. The work is added to spent; false when no
// set entered.
bool enter_priced_sets(set_program& sp, const set_relaxation& r, const std::vector<double>& price,
                       std::size_t& spent)
{
    bool added = false;
    std::vector<std::pair<double, std::size_t>> wanted;
    for (std::size_t c = 0; c < r.classes.size(); ++c) {
        const priced_class& k = r.classes[c];
        const double class_dual = sp.lp.dual[at(sp.first_class_row) + c];
        wanted.clear();
        for (std::size_t s = 0; s < k.cost.size(); ++s) {
            if (sp.entered[c][s])
                continue;
            const double rc = reduced_cost(k, s, price, 1.0, class_dual);
            if (rc < -entry_tolerance)
                wanted.emplace_back(rc, s);
        }
        spent += k.members.size();
        const std::size_t take = std::min(wanted.size(), columns_per_round);
        std::partial_sort(wanted.begin(), wanted.begin() + static_cast<std::ptrdiff_t>(take),
                          wanted.end());
        for (std::size_t i = 0; i < take; ++i)
            enter_set(sp, r, c, wanted[i].second);
        added = added || take > 0;
    }
    return added;
}

// The best real prices as whole multiples of 1/scale, taken when they beat the
// all-zero prices; exact stays only when they do.
void round_prices(const set_relaxation& r, const std::vector<double>& best_real,
                  number_prices& best)
{
    std::vector<std::int64_t> whole(best_real.size(), 0);
    const auto scale = static_cast<double>(best.scale);
    for (std::size_t k = 1; k < best_real.size(); ++k) {
        // Prices as large as the artificial columns can make them would leave 64
        // bits in the sums of the bound: such prices are not used.
        const double scaled = best_real[k] * scale;
        if (!(std::fabs(scaled) < largest_price)) {
            best.exact = false;
            return;
        }
        whole[k] = std::llround(scaled);
    }
    const std::int64_t value = relaxed_value(r, whole, best.scale);
    if (value <= best.value) {
        best.exact = false;
        return;
    }
    best.price = whole;
    best.value = value;
    best.bound = whole_bound(value, best.scale);
}

// Whether the prices can be kept as whole multiples of 1/scale: prices as large
// as the artificial columns can make them would leave 64 bits in the sums of the
// bound. Only such prices are kept as the best met, so that more work never
// leaves a weaker bound.
bool fit_whole(const std::vector<double>& price, std::int64_t scale)
{
    const auto s = static_cast<double>(scale);
    return std::all_of(price.begin(), price.end(),
                       [s](double p) { return std::fabs(p * s) < largest_price; });
}

// The prices of no relaxation at all, and their value: the plain bound.
number_prices zero_prices(const set_relaxation& r)
{
    number_prices zero;
    zero.scale = price_scale(r);
    zero.price.assign(at(r.problem->npairs) + 1, 0);
    zero.value = relaxed_value(r, zero.price, zero.scale);
    zero.bound = whole_bound(zero.value, zero.scale);
    return zero;
}

// The search of the program's duals as it goes: the prices of the last solve and
// their value, the best real prices met, and the work spent.
struct dual_search {
    std::vector<double> price, best_real, reduced;
    double value = 0;
    double best_value = 0;
    bool improved = false;
    std::size_t spent = 0;
    int raises = 0;
};

// One solve of the program as far as it is built, its duals read as prices and
// kept when they beat the best met; false when the solve ran out of pivots.
bool solve_for_duals(set_program& sp, const set_relaxation& r, std::int64_t scale, dual_search& d)
{
    const std::int64_t pivots_before = sp.lp.pivots;
    const bool solved = solve_cover_lp(sp.lp, pivots_per_solve);
    d.spent += static_cast<std::size_t>(sp.lp.pivots - pivots_before) *
               (at(sp.lp.rows) * at(sp.lp.rows) + sp.lp.row_of.size());
    for (int k = 1; k <= r.problem->npairs; ++k)
        d.price[at(k)] = sp.lp.dual[at(k - 1)];
    d.value = value_at(r, d.price, 1.0, d.reduced);
    if (d.value > d.best_value && fit_whole(d.price, scale)) {
        d.best_value = d.value;
        d.best_real = d.price;
        d.improved = true;
    }
    return solved;
}

// The optimum over every set: done (true), unless it still leans on artificial
// columns, which then cost more (the bound with them grows with their cost and
// proves the cap empty once it passes the upper sum).
bool reached_optimum(set_program& sp, dual_search& d, number_prices& best)
{
    const bool artificial_free = artificial_level(sp.lp) < artificial_tolerance;
    if (artificial_free || d.raises == artificial_raises) {
        best.exact = artificial_free && d.value >= d.best_value - optimum_tolerance;
        return true;
    }
    sp.artificial *= artificial_growth;
    ++d.raises;
    set_artificial_cost(sp.lp, sp.artificial);
    return false;
}

}  // namespace

number_prices find_prices(const set_relaxation& r, std::size_t work, search_clock& clock)
{
    number_prices best = zero_prices(r);
    set_program sp;
    start_program(sp, r);
    dual_search d;
    d.price.assign(at(r.problem->npairs) + 1, 0.0);
    d.best_real = d.price;
    d.best_value = static_cast<double>(best.value) / static_cast<double>(best.scale);
    while (d.spent < work && !time_is_up(clock)) {
        const bool solved = solve_for_duals(sp, r, best.scale, d);
        if (d.best_value > static_cast<double>(r.upper) + whole_sum_margin)
            break;
        if (enter_priced_sets(sp, r, d.price, d.spent) || !solved)
            continue;
        if (reached_optimum(sp, d, best))
            break;
    }
    if (d.improved)
        round_prices(r, d.best_real, best);
    best.priced =
        std::any_of(best.price.begin(), best.price.end(), [](std::int64_t v) { return v != 0; });
    return best;
}

std::int64_t free_number_prices(const numbering_problem& p, const std::vector<std::int64_t>& price,
                                const bit_word* used, const int* singles_left,
                                std::vector<std::int64_t>& scratch)
{
    std::int64_t total = 0;
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        const std::size_t t = dearest_first(p.groups[g], price, used, at(singles_left[g]), scratch);
        for (std::size_t i = t; i < scratch.size(); ++i)
            total = saturating_add(total, scratch[i]);
    }
    return total;
}
