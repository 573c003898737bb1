// The whole run of pairopt on generated fields read as text: every pair written
// once on a number of its group, the numbering rescored from the meeting table
// alone equal to the reported optimum, and no try of pairseat's better.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fields.h"
#include "numbering.h"
#include "numbering_fields.h"
#include "optimal_numbering.h"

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
        auto f = read_field(text);
        search_clock clock = fake_clock(1e9, 0);
        search_report report;
        const solver_result result = optimal_numbering(f->sched, f->pairs, clock, report);
        ASSERT_TRUE(result.optimal);
        expect_complete_numbering(*f, f->pairs.bestnumbering);
        const score written = recomputed_score(*f, f->pairs.bestnumbering);
        EXPECT_EQ(written.round, result.best_score.round);
        EXPECT_EQ(written.sum, result.best_score.sum);
        EXPECT_TRUE(report.kept.ends_with("Optimal score " + std::to_string(written.round) + "/" +
                                          std::to_string(written.sum) +
                                          ", proven in 0.00 seconds\n"));
        // No try of the numbering program's own search does better.
        numbering_state tries;
        start_numbering(tries, f->sched, f->pairs, seed);
        for (int t = 0; t < 300; ++t) {
            const score made = numbering_try(tries, no_limit);
            EXPECT_FALSE(score_beats(made, written));
        }
    }
}
