// The problem of the exact search: classes of interchangeable countries, one-pair
// countries, and a roster that asks too much of a group.
#include <gtest/gtest.h>

#include <vector>

#include "common/fatal.h"
#include "pairopt/core/problem.h"
#include "tests/pairopt_fields.h"

TEST(PairoptProblem, GroupsInterchangeableCountriesAndCountsOnePairCountries)
{
    schedule s;
    read_schedule_text(two_group_text(5), s);
    const numbering_problem p = make_problem(s, {{2, 1}, {1, 0}, {0, 2}, {2, 1}, {0, 1}});
    EXPECT_EQ(p.countries, (std::vector<std::vector<int>>{{2, 1}, {0, 2}, {2, 1}}));
    EXPECT_EQ(p.singles, (std::vector<int>{1, 1}));  // the one-pair countries take what is left
    ASSERT_EQ(p.classes.size(), 2u);
    EXPECT_EQ(p.classes[0].members, (std::vector<int>{0, 2}));  // largest first
    EXPECT_EQ(p.classes[1].members, (std::vector<int>{1}));
    EXPECT_TRUE(valid_numbering(p, fill_in_order(p)));
    // The roster reader never gives a group more pairs than numbers: a broken
    // invariant, not an error of the input.
    try {
        make_problem(s, {{4, 0}, {2, 0}});
        ADD_FAILURE() << "no internal error";
    } catch (const internal_error& failure) {
        EXPECT_EQ(failure.message, "group 1 has more pairs than pair numbers");
    }
}
