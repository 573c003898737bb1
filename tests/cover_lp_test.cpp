// The revised simplex program of dealing numbers out as sets, on programs small
// enough to solve by hand.
#include <gtest/gtest.h>

#include <vector>

#include "pairopt/bounds/cover_lp.h"

namespace {

std::size_t at(int k) { return static_cast<std::size_t>(k); }

// The objective of the basis.
double objective(const cover_lp& lp)
{
    double total = 0;
    for (int i = 0; i < lp.rows; ++i)
        total += lp.cost[at(lp.basis[at(i)])] * lp.value[at(i)];
    return total;
}

}  // namespace

TEST(PairoptCoverProgram, SolvesFractionalAndInfeasiblePrograms)
{
    // Three rows, each pair of them a column of cost 2: every column at one half.
    cover_lp lp;
    start_cover_lp(lp, {1, 1, 1}, 100);
    for (std::vector<int> rows : {std::vector<int>{0, 1}, {1, 2}, {0, 2}})
        add_column(lp, rows.data(), 2, 2);
    ASSERT_TRUE(solve_cover_lp(lp, 100));
    EXPECT_NEAR(objective(lp), 3, 1e-9);
    EXPECT_NEAR(artificial_level(lp), 0, 1e-9);
    for (double d : lp.dual)
        EXPECT_NEAR(d, 1, 1e-9);
    // Two countries wanted, one set that covers both rows: only an artificial
    // column can make up the second country, whatever it costs.
    cover_lp short_of_sets;
    start_cover_lp(short_of_sets, {1, 1, 2}, 1000);
    const int rows[] = {0, 1, 2};
    add_column(short_of_sets, rows, 3, 5);
    ASSERT_TRUE(solve_cover_lp(short_of_sets, 100));
    EXPECT_GT(artificial_level(short_of_sets), 0.5);
    set_artificial_cost(short_of_sets, 1e6);
    ASSERT_TRUE(solve_cover_lp(short_of_sets, 100));
    EXPECT_GT(objective(short_of_sets), 1e6);
}
