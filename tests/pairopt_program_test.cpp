#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fields.h"
#include "numbering.h"
#include "optimal_numbering.h"
#include "roster.h"

namespace {

// The score of the roster's best numbering, from the meeting table alone.
round_sum rescore(const schedule& s, const roster& r)
{
    std::map<const country*, int> latest;
    for (int a = 1; a <= r.totalpairs; ++a)
        for (int b = a + 1; b <= r.totalpairs; ++b)
            if (r.bestnumbering[static_cast<std::size_t>(a)]->country ==
                r.bestnumbering[static_cast<std::size_t>(b)]->country) {
                int& l = latest[r.bestnumbering[static_cast<std::size_t>(a)]->country];
                l = std::max(l, play_in_round(s, a, b));
            }
    round_sum result;
    for (const auto& [c, l] : latest) {
        result.round = std::max(result.round, l);
        result.sum += static_cast<std::int64_t>(l) * l;
    }
    return result;
}

}  // namespace

TEST(PairoptProgram, WritesEveryPairOnceInItsGroupWithTheScoreItReports)
{
    for (unsigned seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const bool two = seed % 2 == 1;
        const int size =
            two ? 4 + static_cast<int>(rng() % 6) : 6 + 2 * static_cast<int>(rng() % 5);
        const std::vector<int> groups = two ? std::vector<int>{size, size} : std::vector<int>{size};
        std::vector<int> sizes;
        for (int left = two ? 2 * size : size; left >= 2 && rng() % 4 != 0;) {
            sizes.push_back(2 +
                            static_cast<int>(rng() % static_cast<unsigned>(std::min(4, left - 1))));
            left -= sizes.back();
        }
        const std::string text =
            (two ? two_group_text(size) : round_robin_text(size)) + roster_text(groups, sizes, rng);
        input in = input_from_text(text);
        static schedule s;
        read_schedule(in, s);
        auto held = std::make_unique<roster>();
        roster& r = *held;
        read_roster(in, s.info.groupsize, r);
        search_clock clock = fake_clock(1e9, 0);
        search_report report;
        const solver_result result = optimal_numbering(s, r, clock, report);
        ASSERT_TRUE(result.optimal);
        std::set<const pair*> seen;
        for (int k = 1; k <= r.totalpairs; ++k) {
            const pair* q = r.bestnumbering[static_cast<std::size_t>(k)];
            ASSERT_NE(q, nullptr);
            EXPECT_TRUE(seen.insert(q).second);
            EXPECT_LE(q->first, k);
            EXPECT_GE(q->last, k);
        }
        const round_sum written = rescore(s, r);
        // No try of the numbering program's own search does better.
        numbering_state tries;
        start_numbering(tries, s, r, seed);
        for (int t = 0; t < 300; ++t) {
            const score made = numbering_try(tries, no_limit);
            EXPECT_FALSE(made.round < written.round ||
                         (made.round == written.round && made.sum < written.sum));
        }
        EXPECT_EQ(written, result.best_score);
        EXPECT_TRUE(report.kept.ends_with("Optimal score " + std::to_string(written.round) + "/" +
                                          std::to_string(written.sum) +
                                          ", proven in 0.00 seconds\n"));
    }
}
