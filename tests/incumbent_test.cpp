// The incumbent that the threads of the search share: only a better numbering
// is taken and told, a bound only rises and is told only below the best, and a
// cap search whose cap became moot is halted.
#include <gtest/gtest.h>

#include "pairopt/incumbent/incumbent.h"
#include "tests/pairopt_fields.h"

namespace {

// Ten pairs in a round robin, three countries of three.
struct shared_field {
    schedule sched;
    numbering_problem problem;
    search_clock clock = fake_clock(1e9, 0);
    report_stream report;
    incumbent inc;
};

void open_field(shared_field& f)
{
    read_schedule_text(round_robin_text(10), f.sched);
    f.problem = problem_of(f.sched, {{3}, {3}, {3}});
    open_kept_report(f.report);
    open_incumbent(f.inc, f.problem, {3, 27}, fill_in_order(f.problem), f.clock, f.report, nullptr);
}

}  // namespace

TEST(PairoptIncumbent, TakesAndTellsOnlyABetterNumbering)
{
    shared_field f;
    open_field(f);
    const owner_table start = fill_in_order(f.problem);
    owner_table better = start;
    improve_by_swaps(f.problem, better, f.clock);
    const score first = numbering_score(f.problem, start);
    const score second = numbering_score(f.problem, better);
    ASSERT_TRUE(score_beats(second, first));
    EXPECT_TRUE(post_numbering(f.inc, better, f.clock));
    EXPECT_FALSE(post_numbering(f.inc, start, f.clock));
    EXPECT_FALSE(post_numbering(f.inc, better, f.clock));  // no better than itself
    EXPECT_EQ(best_now(f.inc), second);
    owner_table held;
    score held_score, bound;
    read_incumbent(f.inc, held, held_score, bound);
    EXPECT_EQ(held, better);
    EXPECT_EQ(f.report.kept, "Lower bound 3/27\nScore " + score_text(first) +
                                 " after 0.00 seconds\nScore " + score_text(second) +
                                 " after 0.00 seconds\n");
}

TEST(PairoptIncumbent, RaisesTheBoundAndTellsItOnlyBelowTheBest)
{
    shared_field f;
    open_field(f);
    const score best = best_now(f.inc);
    const std::string start = f.report.kept;
    post_bound(f.inc, {4, 27}, f.clock);
    post_bound(f.inc, {3, 50}, f.clock);         // lower: kept out
    post_bound(f.inc, {4, 40}, f.clock, false);  // raised, not told
    post_bound(f.inc, best, f.clock);            // reaching the best is the verdict's
    owner_table held;
    score held_score, bound;
    read_incumbent(f.inc, held, held_score, bound);
    EXPECT_EQ(bound, best);
    EXPECT_EQ(f.report.kept, start + "Lower bound 4/27 after 0.00 seconds\n");
}

TEST(PairoptIncumbent, HaltsTheSearchOfACapThatBecameMoot)
{
    shared_field f;
    open_field(f);
    const score best = best_now(f.inc);
    cap_watch climb, descent;
    descent.lower_round = true;
    const std::vector<cap_watch*> watches{&climb, &descent};
    f.inc.watches = &watches;
    climb.cap = 3;
    descent.cap = static_cast<int>(best.round) - 1;
    post_bound(f.inc, {4, 27}, f.clock);  // the climb's cap is proven empty
    EXPECT_TRUE(climb.halt);
    EXPECT_FALSE(descent.halt);
    climb.halt = false;
    // The bound reaches the descent's cap, which the climb then searches.
    climb.cap = descent.cap.load();
    post_bound(f.inc, {descent.cap, 27}, f.clock);
    EXPECT_TRUE(descent.halt);
    EXPECT_FALSE(climb.halt);
    descent.halt = false;
    descent.cap = -1;
    post_bound(f.inc, best, f.clock);  // proven: every search ends
    EXPECT_TRUE(climb.halt);
    EXPECT_TRUE(descent.halt);
}
