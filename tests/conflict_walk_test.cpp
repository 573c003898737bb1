// The walk against caps on the countries' rounds: it keeps the best numbering it
// meets, ends where no cap it tries can be met, and its choices come from its
// seed, never from the clock, so a walk cut short goes on where it stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pairopt/heuristics/conflict_walk.h"
#include "tests/pairopt_fields.h"

namespace {

// The walk from the numbering in group order to its end, in one go.
conflict_walk whole_walk(const numbering_problem& p, std::uint64_t seed)
{
    conflict_walk w;
    start_conflict_walk(w, p, fill_in_order(p), seed);
    search_clock endless = fake_clock(1e9, 0);
    walk_conflicts(w, endless);
    return w;
}

}  // namespace

TEST(ConflictWalk, EndsOnAValidNumberingNoWorseThanItsStartAndAtTheBestRound)
{
    int best_rounds = 0;
    for (unsigned seed = 0; seed < 300; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const conflict_walk w = whole_walk(p, seed);
        EXPECT_EQ(w.phase, walk_phase::done);
        ASSERT_TRUE(valid_numbering(p, w.best));
        EXPECT_EQ(w.best_score, numbering_score(p, w.best));
        EXPECT_FALSE(score_beats(numbering_score(p, fill_in_order(p)), w.best_score));
        best_rounds += w.best_score.round == best_by_enumeration(p).round ? 1 : 0;
    }
    // Its caps on the round reach the best round on all but a few small fields
    // (every one of these 300).
    EXPECT_GE(best_rounds, 280);
}

TEST(ConflictWalk, ACutWalkGoesOnWhereItStoppedAndEndsAsAnUncutOne)
{
    int cuts = 0;
    for (unsigned seed = 0; seed < 12; ++seed) {
        schedule s;
        const numbering_problem p = cut_walk_field(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const conflict_walk whole = whole_walk(p, seed);
        conflict_walk sliced;
        start_conflict_walk(sliced, p, fill_in_order(p), seed);
        search_clock clock = fake_clock(0, 1);
        for (int slices = 0; sliced.phase != walk_phase::done && slices < 1000000; ++slices) {
            clock.limit = clock.fake_now + 2 + seed % 3;
            walk_conflicts(sliced, clock);
            ++cuts;
        }
        EXPECT_EQ(sliced.phase, walk_phase::done);
        EXPECT_EQ(sliced.best, whole.best);
        EXPECT_EQ(sliced.step, whole.step);
    }
    EXPECT_GT(cuts, 100);
}

TEST(ConflictWalk, FollowsItsSeed)
{
    int differ = 0;
    for (unsigned seed = 0; seed < 40; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        const conflict_walk once = whole_walk(p, 7);
        EXPECT_EQ(whole_walk(p, 7).best, once.best) << "seed " << seed;
        differ += whole_walk(p, 8).step != once.step ? 1 : 0;
    }
    // Another seed walks another way on many of them (18 of these 40).
    EXPECT_GE(differ, 5);
}
