// The sets of a cap and their prices: the bound they prove reaches the optimum of
// the linear program of dealing the numbers out as sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/cap_sets.h"
#include "tests/pairopt_fields.h"

TEST(CapSets, ReachesTheOptimumOfTheLinearProgram)
{
    // Round robins whose program of dealing the numbers out as sets has a
    // fractional optimum below the best sum, or a whole one equal to it; the
    // optima were computed apart by another solver.
    struct {
        int pairs;
        int cap;
        std::vector<std::vector<int>> countries;
        std::int64_t optimum;
    } cases[] = {
        {10, 5, {{3}, {3}, {3}}, 50},             // the best numbering: 59
        {12, 6, {{3}, {3}, {3}, {3}}, 95},        //
        {14, 9, {{4}, {4}, {4}, {1}, {1}}, 131},  // two one-pair countries
        {20, 13, {{5}, {5}, {5}, {5}}, 580},      // the best numbering: 580
    };
    for (const auto& c : cases) {
        schedule s;
        read_schedule_text(round_robin_text(c.pairs), s);
        const numbering_problem p = problem_of(s, c.countries);
        search_clock clock = fake_clock(1e9, 0);
        const std::vector<int> least_round = least_rounds(p, meeting_rounds(p), clock);
        cap_sets cs;
        ASSERT_EQ(prepare_cap(cs, p, c.cap, least_round, {}, clock), cap_fit::fits);
        cs = price_cap(std::move(cs), 1000000, 100000000, clock);
        EXPECT_EQ(sum_bound(cs), c.optimum) << c.pairs << " pairs";
        EXPECT_TRUE(cs.prices.exact);
    }
}
