// The rotation of the pair numbers within their groups, used only where it keeps
// every meeting round.
#include <gtest/gtest.h>

#include <string>

#include "pairopt/core/rotation.h"
#include "tests/pairopt_fields.h"

TEST(Rotation, UsesTheMoveOfEveryPairOneTableOnOnlyWhereItKeepsTheRounds)
{
    for (int n : {4, 5, 6, 7}) {
        schedule s;
        read_schedule_text(two_group_text(n), s);
        EXPECT_TRUE(rotation_keeps_meetings(make_problem(s, {}))) << n;
    }
    // A round robin rotates its rounds, and a two-group schedule with one
    // meeting moved to another round is no longer symmetric.
    schedule rr;
    read_schedule_text(round_robin_text(8), rr);
    EXPECT_FALSE(rotation_keeps_meetings(make_problem(rr, {})));
    schedule moved;
    std::string text = two_group_text(4);
    text.replace(text.find("1 5 2 6"), 7, "1 5 2 7");  // round 1, table 2: 2 meets 7 twice
    read_schedule_text(text, moved);
    EXPECT_FALSE(rotation_keeps_meetings(make_problem(moved, {})));
}
