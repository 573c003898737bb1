// Restarts of the local search from the best numbering shaken up.
#include <gtest/gtest.h>

#include <string>

#include "pairopt/restarts.h"
#include "pairopt_fields.h"

TEST(PairoptRestarts, LeaveTheLocalOptimumForBetterValidNumberings)
{
    int stuck = 0, improved = 0;
    for (unsigned seed = 0; seed < 80; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        owner_table best = fill_in_order(p);
        search_clock endless = fake_clock(1e9, 0);
        improve_numbering(p, best, endless);
        const score settled = numbering_score(p, best);
        if (settled == best_by_enumeration(p))
            continue;
        ++stuck;
        restart_state rs = start_restarts(seed);
        search_clock clock = fake_clock(20000, 1);
        score reached = settled;
        while (restart_slice(rs, p, best, clock)) {
            ASSERT_TRUE(valid_numbering(p, best));
            const score now = numbering_score(p, best);
            EXPECT_TRUE(score_beats(now, reached));
            reached = now;
        }
        improved += score_beats(reached, settled) ? 1 : 0;
    }
    // Local search alone settles above the best on some of these fields, and the
    // restarts get below it on most of those.
    ASSERT_GT(stuck, 0);
    EXPECT_GT(2 * improved, stuck) << improved << " of " << stuck;
}

TEST(PairoptRestarts, DoNothingWithoutPairs)
{
    schedule s;
    read_schedule_text(round_robin_text(4), s);
    const numbering_problem p = problem_of(s, {{1}, {1}, {1}, {1}});
    owner_table best = fill_in_order(p);
    restart_state rs = start_restarts(1);
    search_clock clock = fake_clock(50, 1);
    EXPECT_FALSE(restart_slice(rs, p, best, clock));
    EXPECT_EQ(best, fill_in_order(p));
}
