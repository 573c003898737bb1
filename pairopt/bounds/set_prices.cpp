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
std::int64_t price_scale(const relaxation& r)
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

// The relaxation's value at the given prices: the prices of all numbers, each
// class its cheapest sets at their cost (times scale) less their prices, less the
// dearest prices of each group, as many as it has one-pair countries. Exact for
// whole prices; real prices (scale 1) for the search of the program's duals.
template <typename Value>
Value value_at(const relaxation& r, const std::vector<Value>& price, Value scale,
               std::vector<Value>& reduced)
{
    const numbering_problem& p = *r.problem;
    Value value = sum_of<Value>(price.begin() + 1, price.end());
    for (const priced_class& c : r.classes) {
        const std::size_t nsets = c.cost.size();
        reduced.resize(nsets);
        for (std::size_t s = 0; s < nsets; ++s) {
            Value rc = static_cast<Value>(c.cost[s]) * scale;  // scale is 1 for large costs
            const int* m = c.members.data() + s * at(c.size);
            for (int i = 0; i < c.size; ++i)
                rc -= price[at(m[i])];
            reduced[s] = rc;
        }
        const auto k = static_cast<std::ptrdiff_t>(std::min<std::size_t>(at(c.count), nsets));
        std::nth_element(reduced.begin(), reduced.begin() + k - 1, reduced.end());
        value = plus(value, sum_of<Value>(reduced.begin(), reduced.begin() + k));
    }
    std::vector<Value> group_prices;
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        const auto t = static_cast<std::ptrdiff_t>(p.singles[g]);
        if (t == 0)
            continue;
        group_prices.assign(price.begin() + p.groups[g].first,
                            price.begin() + p.groups[g].last + 1);
        std::nth_element(group_prices.begin(), group_prices.begin() + t - 1, group_prices.end(),
                         std::greater<>());
        value = plus(value, -sum_of<Value>(group_prices.begin(), group_prices.begin() + t));
    }
    return value;
}

// The relaxation's value at whole prices, in units of 1/scale.
std::int64_t relaxed_value(const relaxation& r, const std::vector<std::int64_t>& price,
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

void enter_set(set_program& sp, const relaxation& r, std::size_t c, std::size_t s)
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
void start_program(set_program& sp, const relaxation& r)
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
bool enter_priced_sets(set_program& sp, const relaxation& r, const std::vector<double>& price,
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
            double rc = static_cast<double>(k.cost[s]) - class_dual;
            const int* m = k.members.data() + s * at(k.size);
            for (int i = 0; i < k.size; ++i)
                rc -= price[at(m[i])];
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
void round_prices(const relaxation& r, const std::vector<double>& best_real, prices& best)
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
prices zero_prices(const relaxation& r)
{
    prices zero;
    zero.scale = price_scale(r);
    zero.price.assign(at(r.problem->npairs) + 1, 0);
    zero.value = relaxed_value(r, zero.price, zero.scale);
    zero.bound = whole_bound(zero.value, zero.scale);
    return zero;
}

}  // namespace

prices find_prices(const relaxation& r, std::size_t work, search_clock& clock)
{
    const int n = r.problem->npairs;
    prices best = zero_prices(r);
    set_program sp;
    start_program(sp, r);
    std::vector<double> price(at(n) + 1, 0.0), best_real(at(n) + 1, 0.0), reduced;
    double best_value = static_cast<double>(best.value) / static_cast<double>(best.scale);
    bool improved = false;
    std::size_t spent = 0;
    int raises = 0;
    while (spent < work && !time_is_up(clock)) {
        const std::int64_t pivots_before = sp.lp.pivots;
        const bool solved = solve_cover_lp(sp.lp, pivots_per_solve);
        spent += static_cast<std::size_t>(sp.lp.pivots - pivots_before) *
                 (at(sp.lp.rows) * at(sp.lp.rows) + sp.lp.row_of.size());
        for (int k = 1; k <= n; ++k)
            price[at(k)] = sp.lp.dual[at(k - 1)];
        const double value = value_at(r, price, 1.0, reduced);
        if (value > best_value && fit_whole(price, best.scale)) {
            best_value = value;
            best_real = price;
            improved = true;
        }
        if (best_value > static_cast<double>(r.upper) + whole_sum_margin)
            break;
        if (enter_priced_sets(sp, r, price, spent) || !solved)
            continue;
        // The optimum over every set: done, unless it still leans on artificial
        // columns, which then cost more (the bound with them grows with their cost
        // and proves the cap empty once it passes the upper sum).
        const bool artificial_free = artificial_level(sp.lp) < artificial_tolerance;
        if (artificial_free || raises == artificial_raises) {
            best.exact = artificial_free && value >= best_value - optimum_tolerance;
            break;
        }
        sp.artificial *= artificial_growth;
        ++raises;
        set_artificial_cost(sp.lp, sp.artificial);
    }
    if (improved)
        round_prices(r, best_real, best);
    return best;
}
