// The one decision of a round cap: against the least sum of every numbering
// within the cap on small fields, for the least sum, for a first numbering, and
// for one hunted first; posting to an incumbent, and cut short by the clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/decide_cap.h"
#include "tests/pairopt_fields.h"

namespace {

// An incumbent that starts from the numbers dealt in order, its lines kept.
struct shared_best {
    report_stream report;
    incumbent inc;
};

void open_shared(shared_best& s, const numbering_problem& p, search_clock& clock)
{
    open_kept_report(s.report);
    open_incumbent(s.inc, p, {0, 0}, fill_in_order(p), clock, s.report, nullptr);
}

}  // namespace

TEST(PairoptDecideCap, DecidesEveryCapOfSmallFieldsAsAsked)
{
    const search_limits limits;
    for (unsigned seed = 0; seed < 300; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<int> rounds = meeting_rounds(p);
        const std::vector<std::int64_t> least = least_sums(p, rounds);
        search_clock clock = fake_clock(1e9, 0);
        const std::vector<int> least_round = least_rounds(p, rounds, clock);
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            SCOPED_TRACE("cap " + std::to_string(rounds[r]));
            shared_best shared;
            open_shared(shared, p, clock);
            // The least sum; a first numbering; a first numbering hunted for first.
            for (const auto& [least_sum, hunt] :
                 {std::pair{true, std::int64_t{0}}, std::pair{false, std::int64_t{0}},
                  std::pair{false, std::int64_t{20000}}}) {
                cap_request rq{.problem = &p,
                               .cap = rounds[r],
                               .least = &least_round,
                               .limits = &limits,
                               .below = most_sum(p, rounds[r]) + 1,
                               .least_sum = least_sum,
                               .hunt_trials = hunt,
                               .shared = &shared.inc};
                const cap_outcome o = decide_cap(rq, clock);
                ASSERT_NE(o.verdict, cap_verdict::timed_out);
                EXPECT_EQ(o.verdict == cap_verdict::found, least[r] != most_sum_value);
                if (o.verdict != cap_verdict::found)
                    continue;
                EXPECT_TRUE(valid_numbering(p, o.numbering));
                const score got = numbering_score(p, o.numbering);
                EXPECT_LE(got.round, rounds[r]);
                EXPECT_EQ(got.sum, o.sum);
                if (least_sum) {
                    EXPECT_EQ(o.sum, least[r]);
                }
            }
            // Nothing posted: the start is still the best.
            EXPECT_EQ(best_now(shared.inc), numbering_score(p, fill_in_order(p)));
        }
    }
}

TEST(PairoptDecideCap, HuntsWithinACapThatHasManyNumberingsBeforeTheSearch)
{
    // Twenty pairs in a round robin, four countries of five: the best round is
    // 13, and at 15 the swaps find a numbering at once.
    schedule s;
    read_schedule_text(round_robin_text(20), s);
    const numbering_problem p = problem_of(s, {{5}, {5}, {5}, {5}});
    search_clock clock = fake_clock(1e9, 0);
    const std::vector<int> least_round = least_rounds(p, meeting_rounds(p), clock);
    const search_limits limits;
    shared_best shared;
    open_shared(shared, p, clock);
    cap_request rq{.problem = &p,
                   .cap = 15,
                   .least = &least_round,
                   .limits = &limits,
                   .below = most_sum(p, 15) + 1,
                   .hunt_trials = 2000000,
                   .shared = &shared.inc};
    const cap_outcome hunted = decide_cap(rq, clock);
    ASSERT_EQ(hunted.verdict, cap_verdict::found);
    EXPECT_TRUE(hunted.hunted);
    EXPECT_LE(numbering_score(p, hunted.numbering).round, 15);
    rq.hunt_trials = 0;
    const cap_outcome searched = decide_cap(rq, clock);
    ASSERT_EQ(searched.verdict, cap_verdict::found);
    EXPECT_FALSE(searched.hunted);
}

TEST(PairoptDecideCap, PostsEveryNumberingAndBoundToTheIncumbentWhenAsked)
{
    // Ten pairs in a round robin, three countries of three: the best is 5/59, and
    // round 4 holds no numbering.
    schedule s;
    read_schedule_text(round_robin_text(10), s);
    const numbering_problem p = problem_of(s, {{3}, {3}, {3}});
    search_clock clock = fake_clock(1e9, 0);
    const std::vector<int> least_round = least_rounds(p, meeting_rounds(p), clock);
    const search_limits limits;
    shared_best shared;
    open_shared(shared, p, clock);
    cap_request rq{.problem = &p,
                   .cap = 4,
                   .least = &least_round,
                   .limits = &limits,
                   .below = most_sum(p, 4) + 1,
                   .least_sum = true,
                   .hunt_trials = limits.hunt_trials,
                   .shared = &shared.inc,
                   .posts = true};
    EXPECT_EQ(decide_cap(rq, clock).verdict, cap_verdict::empty);
    rq.cap = 5;
    rq.below = most_sum(p, 5) + 1;
    const cap_outcome o = decide_cap(rq, clock);
    ASSERT_EQ(o.verdict, cap_verdict::found);
    EXPECT_EQ(numbering_score(p, o.numbering), (score{5, 59}));
    owner_table best;
    score best_score, bound;
    read_incumbent(shared.inc, best, best_score, bound);
    EXPECT_EQ(best_score, (score{5, 59}));
    EXPECT_EQ(best, o.numbering);
    // The bound of round 5 rose with the sets and prices, never past the best.
    EXPECT_EQ(bound.round, 5);
    EXPECT_GT(bound.sum, 0);
    EXPECT_LE(bound.sum, 59);
    EXPECT_NE(shared.report.kept.find("Score 5/59 after"), std::string::npos) << shared.report.kept;
}

TEST(PairoptDecideCap, LeavesTheCapUndecidedWhenTheTimeRunsOut)
{
    schedule s;
    read_schedule_text(round_robin_text(24), s);
    const numbering_problem p = problem_of(s, std::vector<std::vector<int>>(6, {4}));
    search_clock clock = fake_clock(1e9, 0);
    const std::vector<int> least_round = least_rounds(p, meeting_rounds(p), clock);
    const search_limits limits;
    search_clock over = fake_clock(0, 1);
    const cap_request rq{.problem = &p,
                         .cap = 15,
                         .least = &least_round,
                         .limits = &limits,
                         .below = most_sum(p, 15) + 1,
                         .least_sum = true};
    EXPECT_EQ(decide_cap(rq, over).verdict, cap_verdict::timed_out);
}
