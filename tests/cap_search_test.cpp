// The search under one round cap, against the least sum of every numbering within
// the cap on small fields, and the bound of the cap's sets never above it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pairopt/cap_search.h"
#include "pairopt/search_limits.h"
#include "pairopt/solver.h"
#include "pairopt_fields.h"

namespace {

// Per round of the table, the least sum of the numberings within it as a cap;
// no_sum where none is.
std::vector<std::int64_t> least_sums(const numbering_problem& p, const std::vector<int>& rounds)
{
    std::vector<std::int64_t> least(rounds.size(), no_sum);
    score_every_numbering(p, [&](score found) {
        for (std::size_t r = 0; r < rounds.size(); ++r)
            if (found.round <= rounds[r])
                least[r] = std::min(least[r], found.sum);
    });
    return least;
}

}  // namespace

TEST(PairoptCapSearch, FindsTheLeastSumWithinEveryCapAndNeverBoundsAboveIt)
{
    // At every cap: the priced bound, with the upper sum that the solver gives
    // before any numbering is known and with the one just below the least; and
    // the search under the cap from no numbering at all, which must find it.
    for (unsigned seed = 0; seed < 600; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<int> rounds = meeting_rounds(p);
        const std::vector<std::int64_t> least = least_sums(p, rounds);
        search_clock clock = fake_clock(1e9, 0);
        const std::vector<int> least_round = least_rounds(p, rounds, clock);
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            SCOPED_TRACE("cap " + std::to_string(rounds[r]));
            const auto most = static_cast<std::int64_t>(p.countries.size()) * rounds[r] * rounds[r];
            cap_sets cs;
            if (prepare_cap(cs, p, rounds[r], least_round, {}, clock) != cap_fit::fits) {
                EXPECT_EQ(least[r], no_sum);
                continue;
            }
            cs = price_cap(std::move(cs), most, 100000000, clock);
            if (least[r] != no_sum) {
                EXPECT_LE(sum_bound(cs), least[r]);
            }
            const cap_result found = search_cap(cs, {.best_sum = most + 1}, clock, nullptr);
            EXPECT_EQ(found.found, least[r] != no_sum);
            if (found.found) {
                EXPECT_EQ(found.best_sum, least[r]);
                EXPECT_EQ(numbering_score(p, found.best).sum, least[r]);
                EXPECT_TRUE(valid_numbering(p, found.best));
            }
            if (least[r] != no_sum && least[r] > 0) {
                cap_sets tight;
                prepare_cap(tight, p, rounds[r], least_round, {}, clock);
                tight = price_cap(std::move(tight), least[r] - 1, 100000000, clock);
                EXPECT_LE(sum_bound(tight), least[r]);
            }
        }
    }
}

TEST(PairoptCapSearch, FindsANumberingExactlyWhereOneExistsWithTheSetsHeldOrWalked)
{
    // Every set held, or none at all: the walk over held-back classes alone must
    // still find the least sum, and either, asked for the first numbering only,
    // must find one exactly where one exists, by its own walk or after a hunt.
    search_limits lazy;
    lazy.class_sets = 0;
    lazy.apart_class_sets = 0;
    for (unsigned seed = 0; seed < 600; ++seed) {
        for (const search_limits& limits : {search_limits{}, lazy}) {
            schedule s;
            const numbering_problem p = draw_problem(seed, s);
            SCOPED_TRACE("seed " + std::to_string(seed));
            const std::vector<int> rounds = meeting_rounds(p);
            const std::vector<std::int64_t> least = least_sums(p, rounds);
            search_clock clock = fake_clock(1e9, 0);
            const std::vector<int> least_round = least_rounds(p, rounds, clock);
            for (std::size_t r = 0; r < rounds.size(); ++r) {
                SCOPED_TRACE("cap " + std::to_string(rounds[r]));
                const auto most =
                    static_cast<std::int64_t>(p.countries.size()) * rounds[r] * rounds[r];
                cap_sets cs;
                if (prepare_cap(cs, p, rounds[r], least_round, limits, clock) != cap_fit::fits) {
                    EXPECT_EQ(least[r], no_sum);
                    continue;
                }
                // The least sum; the first numbering by the walk alone; by a hunt first.
                for (const auto& [first, hunt] :
                     {std::pair{false, 0}, std::pair{true, 0}, std::pair{true, 20000}}) {
                    const cap_result found = search_cap(
                        cs, {.best_sum = most + 1, .stop_at_first = first, .hunt_trials = hunt},
                        clock, nullptr);
                    EXPECT_EQ(found.found, least[r] != no_sum);
                    if (!found.found)
                        continue;
                    EXPECT_TRUE(valid_numbering(p, found.best));
                    EXPECT_EQ(numbering_score(p, found.best).sum, found.best_sum);
                    EXPECT_LE(numbering_score(p, found.best).round, rounds[r]);
                    if (!first) {
                        EXPECT_EQ(found.best_sum, least[r]);
                    }
                }
            }
        }
    }
}

TEST(PairoptCapSearch, FindsTheSameLeastSumWhenTheMemoFillsAndForgets)
{
    // Room for 1024 states of six countries of four in a round robin of 24: the
    // memo is emptied on the way, which the result says, and the sum stays.
    schedule s;
    read_schedule_text(round_robin_text(24), s);
    const numbering_problem p = problem_of(s, std::vector<std::vector<int>>(6, {4}));
    search_clock clock = fake_clock(1e9, 0);
    const std::vector<int> least_round = least_rounds(p, meeting_rounds(p), clock);
    cap_sets cs;
    ASSERT_EQ(prepare_cap(cs, p, 15, least_round, {}, clock), cap_fit::fits);
    const cap_result roomy = search_cap(cs, {.best_sum = no_sum}, clock, nullptr);
    const std::size_t slot_bytes = 2 * sizeof(bit_word) + sizeof(std::int64_t) + 1;
    const cap_result cramped =
        search_cap(cs, {.best_sum = no_sum, .memo_bytes = 1024 * slot_bytes}, clock, nullptr);
    EXPECT_FALSE(roomy.forgot);
    EXPECT_TRUE(cramped.forgot);
    ASSERT_TRUE(roomy.found && cramped.found);
    EXPECT_EQ(roomy.best_sum, 817);
    EXPECT_EQ(cramped.best_sum, 817);
    EXPECT_GT(cramped.nodes, roomy.nodes);
}
