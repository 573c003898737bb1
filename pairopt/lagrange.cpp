/*
 * Searches for number prices that push the relaxation's value, a lower bound, as high as possible.
 * One routine works in floating point and also counts how often each number is covered; one minus
 * that count is the direction in which the search moves each price. The steps aim at the known
 * upper sum and shrink when the value stops rising. The best real prices are then rounded down to
 * whole numbers and valued again in integers, so the returned bound does not rest on rounded
 * arithmetic.
 */
#include "lagrange.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The value at real prices, and how often the cheapest choice covers each number.
double value_and_cover(const relaxation& r, const std::vector<double>& price,
                       std::vector<int>& cover)
{
    const numbering_problem& p = *r.problem;
    std::fill(cover.begin(), cover.end(), 0);
    double value = std::accumulate(price.begin() + 1, price.end(), 0.0);
    std::vector<double> reduced;
    std::vector<std::size_t> order;
    for (const priced_class& c : r.classes) {
        const std::size_t nsets = c.cost.size();
        reduced.resize(nsets);
        for (std::size_t s = 0; s < nsets; ++s) {
            // A set's cost less the prices of its numbers: at cost 10 with prices 3 and 4 it
            // counts as 3. The full price sum is already in value, so a number covered exactly
            // once cancels out.
            double rc = static_cast<double>(c.cost[s]);
            for (int i = 0; i < c.size; ++i)
                rc -= price[static_cast<std::size_t>(
                    c.members[s * static_cast<std::size_t>(c.size) + static_cast<std::size_t>(i)])];
            reduced[s] = rc;
        }
        order.resize(nsets);
        std::iota(order.begin(), order.end(), 0);
        const auto m = static_cast<std::ptrdiff_t>(
            std::min<std::size_t>(static_cast<std::size_t>(c.count), nsets));
        // Indices are partitioned rather than the costs themselves, because the members of the
        // chosen sets are needed for cover. The first m are the cheapest in no particular order,
        // and m must be at least 1, so a class needs a country and a set.
        std::nth_element(order.begin(), order.begin() + m - 1, order.end(),
                         [&](std::size_t a, std::size_t b) { return reduced[a] < reduced[b]; });
        for (std::ptrdiff_t i = 0; i < m; ++i) {
            const std::size_t s = order[static_cast<std::size_t>(i)];
            value += reduced[s];
            for (int j = 0; j < c.size; ++j)
                ++cover[static_cast<std::size_t>(
                    c.members[s * static_cast<std::size_t>(c.size) + static_cast<std::size_t>(j)])];
        }
    }
    // The one-pair countries of a group take, for nothing, its dearest numbers.
    std::vector<int> numbers;
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        const auto t = static_cast<std::size_t>(p.singles[g]);
        if (t == 0)
            continue;
        numbers.clear();
        for (int k = p.groups[g].first; k <= p.groups[g].last; ++k)
            numbers.push_back(k);
        // With prices 5, 2, 7, 1 and t = 2, the numbers priced 7 and 5 come first and value drops
        // by 12. t may not exceed the size of the group.
        std::nth_element(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(t - 1),
                         numbers.end(), [&](int a, int b) {
                             return price[static_cast<std::size_t>(a)] >
                                    price[static_cast<std::size_t>(b)];
                         });
        for (std::size_t i = 0; i < t; ++i) {
            value -= price[static_cast<std::size_t>(numbers[i])];
            ++cover[static_cast<std::size_t>(numbers[i])];
        }
    }
    return value;
}

}  // namespace

std::int64_t relaxed_value(const relaxation& r, const std::vector<std::int64_t>& price)
{
    // Whole prices: the same computation in exact arithmetic.
    const numbering_problem& p = *r.problem;
    std::int64_t value = std::accumulate(price.begin() + 1, price.end(), std::int64_t{0});
    std::vector<std::int64_t> reduced;
    for (const priced_class& c : r.classes) {
        const std::size_t nsets = c.cost.size();
        reduced.resize(nsets);
        for (std::size_t s = 0; s < nsets; ++s) {
            std::int64_t rc = c.cost[s];
            for (int i = 0; i < c.size; ++i)
                rc -= price[static_cast<std::size_t>(
                    c.members[s * static_cast<std::size_t>(c.size) + static_cast<std::size_t>(i)])];
            reduced[s] = rc;
        }
        const auto m = static_cast<std::ptrdiff_t>(
            std::min<std::size_t>(static_cast<std::size_t>(c.count), nsets));
        // Reordering the costs in place does no harm here: which set a cost belongs to no longer
        // matters, and the next class refills the vector.
        std::nth_element(reduced.begin(), reduced.begin() + m - 1, reduced.end());
        value += std::accumulate(reduced.begin(), reduced.begin() + m, std::int64_t{0});
    }
    std::vector<std::int64_t> group_prices;
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        const auto t = static_cast<std::size_t>(p.singles[g]);
        if (t == 0)
            continue;
        group_prices.assign(price.begin() + p.groups[g].first,
                            price.begin() + p.groups[g].last + 1);
        std::nth_element(group_prices.begin(),
                         group_prices.begin() + static_cast<std::ptrdiff_t>(t - 1),
                         group_prices.end(), std::greater<>());
        value -=
            std::accumulate(group_prices.begin(),
                            group_prices.begin() + static_cast<std::ptrdiff_t>(t), std::int64_t{0});
    }
    return value;
}

// The zero prices are valued first, so the result is never below their bound, even when the clock
// has run out before the first step.
prices find_prices(const relaxation& r, int steps, search_clock& clock)
{
    const auto n = static_cast<std::size_t>(r.problem->npairs);
    prices best;
    best.price.assign(n + 1, 0);
    best.bound = relaxed_value(r, best.price);
    std::vector<double> price(n + 1, 0.0), best_real(n + 1, 0.0);
    std::vector<int> cover(n + 1, 0);
    double best_value = -1e300, step_size = 2.0;
    int stale = 0;
    for (int step = 0; step < steps && !time_is_up(clock); ++step) {
        const double value = value_and_cover(r, price, cover);
        // The margin keeps mere rounding noise from counting as progress and resetting stale.
        if (value > best_value + 1e-9) {
            best_value = value;
            best_real = price;
            stale = 0;
        } else if (++stale >= 15) {
            // Fifteen steps in a row without a gain halve the step; from 2.0 the eleventh halving
            // falls below 1e-3 and ends the search.
            step_size /= 2;
            stale = 0;
            if (step_size < 1e-3)
                break;
        }
        double norm = 0;
        for (std::size_t k = 1; k <= n; ++k)
            norm += static_cast<double>((1 - cover[k]) * (1 - cover[k]));
        // A zero norm means each number is covered exactly once, which leaves no direction to move
        // in and would divide by zero below. At or above upper the step would be zero or point
        // backwards.
        if (norm == 0 || value >= static_cast<double>(r.upper))
            break;
        // With upper 100, value 90, norm 5 and step_size 2, t is 4: an uncovered number's price
        // rises by 4, and that of one covered three times falls by 8. Prices may become negative.
        const double t = step_size * (static_cast<double>(r.upper) - value) / norm;
        for (std::size_t k = 1; k <= n; ++k)
            price[k] += t * (1 - cover[k]);
    }
    std::vector<std::int64_t> whole(n + 1, 0);
    for (std::size_t k = 1; k <= n; ++k)
        whole[k] = static_cast<std::int64_t>(std::floor(best_real[k]));
    const std::int64_t value = relaxed_value(r, whole);
    // Rounding down can cost more than the steps gained, so the whole prices must beat the zero
    // prices to replace them.
    if (value > best.bound) {
        best.price = whole;
        best.bound = value;
    }
    return best;
}
