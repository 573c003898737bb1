// The prices of the pair numbers under a round cap, on every set of every class:
// the bound they prove reaches the optimum of
// the linear program of dealing the numbers out as sets, and never passes the
// least sum of a numbering within the cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pairopt/bounds/set_prices.h"
#include "tests/every_set.h"
#include "tests/pairopt_fields.h"

namespace {

// The relaxation of the cap's sets, every set of every class.
set_relaxation relaxation_of(const numbering_problem& p, int cap, std::int64_t upper)
{
    set_relaxation r;
    r.problem = &p;
    r.upper = upper;
    for (const country_class& c : p.classes) {
        priced_class k;
        k.count = static_cast<int>(c.members.size());
        k.size = c.size;
        for (const std::vector<int>& set : every_set(p, c.need, cap)) {
            k.members.insert(k.members.end(), set.begin(), set.end());
            k.cost.push_back(square(latest_round(*p.sched, set)));
        }
        r.classes.push_back(k);
    }
    return r;
}

// The bound with no prices: every class its cheapest sets.
std::int64_t plain_bound(const set_relaxation& r)
{
    std::int64_t bound = 0;
    for (const priced_class& k : r.classes) {
        std::vector<std::int64_t> cost = k.cost;
        std::sort(cost.begin(), cost.end());
        for (std::size_t i = 0; i < at(k.count); ++i)
            bound += cost[i];
    }
    return bound;
}

// Whether every class has sets enough for its countries.
bool every_class_fits(const set_relaxation& r)
{
    return std::all_of(r.classes.begin(), r.classes.end(),
                       [](const priced_class& k) { return k.cost.size() >= at(k.count); });
}

}  // namespace

TEST(SetPrices, ReachTheOptimumOfTheLinearProgram)
{
    for (const lp_optimum_case& c : lp_optimum_cases()) {
        schedule s;
        read_schedule_text(round_robin_text(c.pairs), s);
        const numbering_problem p = problem_of(s, c.countries);
        const set_relaxation r = relaxation_of(p, c.cap, 1000000);
        search_clock clock = fake_clock(1e9, 0);
        const number_prices found = find_prices(r, 100000000, clock);
        EXPECT_EQ(found.bound, c.optimum) << c.pairs << " pairs";
        EXPECT_TRUE(found.exact) << c.pairs << " pairs";
        EXPECT_TRUE(found.priced) << c.pairs << " pairs";
        EXPECT_GT(found.bound, plain_bound(r)) << c.pairs << " pairs";
        // With no work to spend, the prices stay at zero and prove the plain bound.
        const number_prices none = find_prices(r, 0, clock);
        EXPECT_EQ(none.bound, plain_bound(r));
        EXPECT_FALSE(none.priced);
        EXPECT_FALSE(none.exact);
    }
}

TEST(SetPrices, NeverBoundAboveTheLeastSumWithinTheCap)
{
    // Every cap of small fields whose classes all have sets enough, priced with
    // the upper sum just below the least sum, where the prices may prove that
    // none lies below it, and with the largest sum of the cap.
    int raised = 0, caps = 0;
    for (unsigned seed = 0; seed < 300; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        const std::vector<int> rounds = meeting_rounds(p);
        const std::vector<std::int64_t> least = least_sums(p, rounds);
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            const std::int64_t most = most_sum(p, rounds[i]);
            for (const std::int64_t upper :
                 {least[i] == most_sum_value ? most : least[i] - 1, most}) {
                const set_relaxation r = relaxation_of(p, rounds[i], upper);
                if (!every_class_fits(r))
                    continue;
                search_clock clock = fake_clock(1e9, 0);
                const number_prices found = find_prices(r, 100000000, clock);
                const std::string where =
                    "seed " + std::to_string(seed) + ", cap " + std::to_string(rounds[i]);
                if (least[i] != most_sum_value) {
                    EXPECT_LE(found.bound, least[i]) << where;
                }
                EXPECT_GE(found.bound, plain_bound(r)) << where;
                // The bound is the least whole sum not below the value.
                EXPECT_GE(found.bound * found.scale, found.value) << where;
                EXPECT_LT((found.bound - 1) * found.scale, found.value) << where;
                ++caps;
                raised += found.bound > plain_bound(r) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(caps, 1000);
    EXPECT_GT(raised, 50);
}

TEST(SetPrices, AReducedCostIsTheCostLessThePricesOfTheSetsNumbers)
{
    priced_class k;
    k.count = 1;
    k.size = 2;
    k.members = {1, 3, 2, 4};
    k.cost = {9, 16};
    const std::vector<std::int64_t> whole = {0, 5, 1, 2, 3};
    EXPECT_EQ(reduced_cost(k, 0, whole, std::int64_t{2}), 18 - 5 - 2);
    EXPECT_EQ(reduced_cost(k, 1, whole, std::int64_t{2}), 32 - 1 - 3);
    const std::vector<double> real = {0, 0.5, 0.25, 1, 2};
    EXPECT_DOUBLE_EQ(reduced_cost(k, 1, real, 1.0, 3.0), 16 - 3 - 0.25 - 2);
}

TEST(SetPrices, FreeNumbersAddTheirPricesLessTheDearestTheOnePairCountriesTake)
{
    schedule s;
    read_schedule_text(two_group_text(3), s);
    const numbering_problem p = problem_of(s, {{2, 1}, {0, 1}, {0, 1}, {1, 0}});
    const std::vector<std::int64_t> price = {0, 5, 1, 7, 2, 3, 4};
    std::vector<bit_word> used(1, 0);
    std::vector<std::int64_t> scratch;
    struct {
        std::vector<int> taken;
        std::vector<int> singles;
        std::int64_t value;
    } cases[] = {
        {{}, {0, 0}, 22},
        {{}, {1, 2}, 22 - 7 - 4 - 3},
        {{3}, {1, 2}, 1 + 2},
        {{3}, {3, 0}, 2 + 3 + 4},  // more one-pair countries than free numbers
        {{1, 2, 3, 4, 5, 6}, {1, 1}, 0},
    };
    for (const auto& c : cases) {
        used[0] = 0;
        for (const int k : c.taken)
            set_bit(used.data(), k);
        EXPECT_EQ(free_number_prices(p, price, used.data(), c.singles.data(), scratch), c.value)
            << c.taken.size() << " numbers taken";
    }
}
