// The search under one round cap, against the least sum of every numbering within
// the cap on small fields, and the bound of the cap's sets never above it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/cap_search.h"
#include "pairopt/core/search_limits.h"
#include "tests/pairopt_fields.h"

namespace {

// A cap of a small field whose sets fit, and what the enumeration says of it.
struct cap_case {
    const numbering_problem& p;
    int cap;
    std::int64_t least;  // the least sum within the cap, most_sum_value for none
    std::int64_t most;   // the largest sum within the cap
    const std::vector<int>& least_round;
    search_clock& clock;
    cap_sets& cs;
};

// Every cap of 600 small fields: a cap whose sets do not fit must hold no
// numbering; the others go to visit.
template <typename Visit>
void for_every_cap(const search_limits& limits, Visit visit)
{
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
            if (prepare_cap(cs, p, rounds[r], least_round, limits, clock) != cap_fit::fits) {
                EXPECT_EQ(least[r], most_sum_value);
                continue;
            }
            visit(cap_case{p, rounds[r], least[r], most, least_round, clock, cs});
        }
    }
}

}  // namespace

TEST(PairoptCapSearch, FindsTheLeastSumWithinEveryCapAndNeverBoundsAboveIt)
{
    // At every cap: the priced bound, with the upper sum that the solver gives
    // before any numbering is known and with the one just below the least; and
    // the search under the cap from no numbering at all, which must find it.
    for_every_cap({}, [](const cap_case& c) {
        c.cs = price_cap(std::move(c.cs), c.most, 100000000, c.clock);
        if (c.least != most_sum_value) {
            EXPECT_LE(sum_bound(c.cs), c.least);
        }
        const cap_result found = search_cap(c.cs, {.best_sum = c.most + 1}, c.clock);
        EXPECT_EQ(found.found, c.least != most_sum_value);
        if (found.found) {
            EXPECT_EQ(found.best_sum, c.least);
            EXPECT_EQ(numbering_score(c.p, found.best).sum, c.least);
            EXPECT_TRUE(valid_numbering(c.p, found.best));
        }
        if (c.least != most_sum_value && c.least > 0) {
            cap_sets tight;
            prepare_cap(tight, c.p, c.cap, c.least_round, {}, c.clock);
            tight = price_cap(std::move(tight), c.least - 1, 100000000, c.clock);
            EXPECT_LE(sum_bound(tight), c.least);
        }
    });
}

TEST(PairoptCapSearch, FindsANumberingExactlyWhereOneExistsWithTheSetsHeldOrWalked)
{
    // Every set held, or none at all: the walk over held-back classes alone must
    // still find the least sum, and either, asked for the first numbering only,
    // must find one exactly where one exists.
    search_limits lazy;
    lazy.class_sets = 0;
    lazy.apart_class_sets = 0;
    for (const search_limits& limits : {search_limits{}, lazy}) {
        for_every_cap(limits, [](const cap_case& c) {
            // The least sum; the first numbering.
            for (const bool first : {false, true}) {
                const cap_result found =
                    search_cap(c.cs, {.best_sum = c.most + 1, .stop_at_first = first}, c.clock);
                EXPECT_EQ(found.found, c.least != most_sum_value);
                if (!found.found)
                    continue;
                EXPECT_TRUE(valid_numbering(c.p, found.best));
                EXPECT_EQ(numbering_score(c.p, found.best).sum, found.best_sum);
                EXPECT_LE(numbering_score(c.p, found.best).round, c.cap);
                if (!first) {
                    EXPECT_EQ(found.best_sum, c.least);
                }
            }
        });
    }
}

TEST(PairoptCapSearch, FindsTheSameLeastSumWhenTheMemoFillsAndForgets)
{
    // Room for 40 KiB of states of six countries of four in a round robin of 24, a
    // thousand or two: the memo is emptied on the way, which the result says, and
    // the sum stays.
    schedule s;
    read_schedule_text(round_robin_text(24), s);
    const numbering_problem p = problem_of(s, std::vector<std::vector<int>>(6, {4}));
    search_clock clock = fake_clock(1e9, 0);
    const std::vector<int> least_round = least_rounds(p, meeting_rounds(p), clock);
    cap_sets cs;
    ASSERT_EQ(prepare_cap(cs, p, 15, least_round, {}, clock), cap_fit::fits);
    const cap_result roomy = search_cap(cs, {.best_sum = most_sum_value}, clock);
    const cap_result cramped =
        search_cap(cs, {.best_sum = most_sum_value, .memo_bytes = std::size_t{40} << 10}, clock);
    EXPECT_FALSE(roomy.forgot);
    EXPECT_TRUE(cramped.forgot);
    ASSERT_TRUE(roomy.found && cramped.found);
    EXPECT_EQ(roomy.best_sum, 817);
    EXPECT_EQ(cramped.best_sum, 817);
    EXPECT_GT(cramped.nodes, roomy.nodes);
}
