// The whole run of pairopt on generated fields read as text: every pair written
// once on a number of its group, the numbering rescored from the meeting table
// alone equal to the reported optimum, and no try of pairseat's better.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "pairopt/optimal_numbering.h"
#include "pairseat/numbering.h"
#include "tests/fields.h"
#include "tests/numbering_fields.h"

TEST(OptimalNumbering, WritesEveryPairOnceInItsGroupWithTheScoreItReports)
{
    for (unsigned seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random_generator rng = seeded_generator(seed);
        const bool two = seed % 2 == 1;
        const int size = two ? 4 + random_below(rng, 6) : 6 + 2 * random_below(rng, 5);
        const std::vector<int> groups = two ? std::vector<int>{size, size} : std::vector<int>{size};
        std::vector<int> sizes;
        for (int left = two ? 2 * size : size; left >= 2 && random_below(rng, 4) != 0;) {
            sizes.push_back(2 + random_below(rng, std::min(4, left - 1)));
            left -= sizes.back();
        }
        const std::string text =
            (two ? two_group_text(size) : round_robin_text(size)) + roster_text(groups, sizes, rng);
        auto f = read_field(text);
        search_clock clock = fake_clock(1e9, 0);
        report_stream report;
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

namespace {

// Six pairs of three countries of two, in a field of its own: every two pair
// numbers meet in a round past two thousand million, so that the sum of three
// countries' squares passes 2^63 - 1.
std::unique_ptr<field> late_field()
{
    auto f = std::make_unique<field>();
    schedule& s = f->sched;
    s.info = {2000000004, 3, 1, {6}};
    s.npairs = 6;
    s.wide_meet.reset(static_cast<std::int32_t*>(std::calloc(36, sizeof(std::int32_t))));
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            if (a != b)
                s.wide_meet[cell_index(s, a, b)] = 2000000000 + (a + b) % 5;
    input in = input_from_text("a,a,1,X\nb,b,2,Y\nc,c,3,Z\nd,d,4,X\ne,e,5,Y\nf,f,6,Z\n");
    read_roster(in, s.info.groupsize, f->pairs);
    return f;
}

}  // namespace

TEST(OptimalNumbering, MakesANumberingEvenWhenTheTimeIsUpBeforeItStarts)
{
    const std::sig_atomic_t stop_requested = 1;
    for (const bool by_stop : {false, true}) {
        SCOPED_TRACE(by_stop ? "stop requested" : "limit reached");
        random_generator rng = seeded_generator(3);
        auto f = read_field(round_robin_text(12) + roster_text({12}, {4, 4, 3}, rng));
        search_clock clock = by_stop ? fake_clock(1e9, 0) : fake_clock(0, 0);
        if (by_stop)
            clock.stop = &stop_requested;
        report_stream report;
        const solver_result result = optimal_numbering(f->sched, f->pairs, clock, report);
        expect_complete_numbering(*f, f->pairs.bestnumbering);
        const score written = recomputed_score(*f, f->pairs.bestnumbering);
        EXPECT_EQ(written, result.best_score);
        EXPECT_FALSE(result.optimal);
        // A stop is a signal's: the final line says so.
        const std::string verdict =
            by_stop ? "\nInterrupted: best score " : "\nTime limit reached: best score ";
        EXPECT_NE(report.kept.find(verdict + std::to_string(written.round) + "/" +
                                   std::to_string(written.sum) + ", lower bound "),
                  std::string::npos)
            << report.kept;
    }
}

TEST(OptimalNumbering, HoldsASumBeyond64BitsAtItsLimitAsPairseatDoes)
{
    auto f = late_field();
    search_clock clock = fake_clock(1e9, 0);
    report_stream report;
    const solver_result result = optimal_numbering(f->sched, f->pairs, clock, report);
    expect_complete_numbering(*f, f->pairs.bestnumbering);
    EXPECT_EQ(recomputed_score(*f, f->pairs.bestnumbering), result.best_score);
    EXPECT_TRUE(sum_saturated(result.best_score));
    EXPECT_GE(result.best_score.round, 2000000000);
    EXPECT_EQ(report.kept.find('-'), std::string::npos) << report.kept;
    EXPECT_TRUE(
        report.kept.ends_with("(the sum is too large to count and is shown at its limit)\n"))
        << report.kept;

    numbering_state tries;
    start_numbering(tries, f->sched, f->pairs, 1);
    EXPECT_TRUE(sum_saturated(numbering_try(tries, no_limit)));
}

TEST(OptimalNumbering, ShowsItsStepsAtTheClocksReadingsAndChangesNothingElse)
{
    random_generator rng = seeded_generator(1);
    const std::string text = round_robin_text(20) + roster_text({20}, {5, 5, 5, 5}, rng);
    struct run {
        std::unique_ptr<field> f = nullptr;
        search_clock clock = fake_clock(1e9, 0.001);
        report_stream report;
        progress_line line;
        search_status status;
    };
    auto number = [&text](run& r, bool shown) {
        r.f = read_field(text);
        if (shown) {
            open_kept_progress(r.line);
            r.line.interval = 0;  // a drawing at every reading of the clock
            r.clock.progress = &r.line;
            r.clock.status = &r.status;
            r.report.progress = &r.line;
            r.status.phase = "greedy start";
            r.status.limit = r.clock.limit;
        }
        return optimal_numbering(r.f->sched, r.f->pairs, r.clock, r.report);
    };
    run plain, shown;
    const solver_result quiet = number(plain, false);
    const solver_result drawn = number(shown, true);
    // The same search: the same readings of the clock, lines and numbering.
    EXPECT_EQ(shown.clock.readings, plain.clock.readings);
    EXPECT_EQ(shown.report.kept, plain.report.kept);
    EXPECT_EQ(drawn.best_score, quiet.best_score);
    for (int k = 1; k <= plain.f->pairs.totalpairs; ++k)
        EXPECT_EQ(shown.f->pairs.bestnumbering[at(k)]->id, plain.f->pairs.bestnumbering[at(k)]->id);
    ASSERT_TRUE(drawn.optimal);

    // Every drawing is a status line of the search, its steps in their order, and
    // the last report line erased what stood.
    const std::regex drawing("\r([0-9]+s of [0-9]+h[0-9]+m(, best [0-9]+/[0-9]+)?"
                             "(, bound [0-9]+/[0-9]+)?, ([a-z0-9 :]+))?\033\\[K");
    const std::string& kept = shown.line.kept;
    std::vector<std::string> steps;
    std::size_t covered = 0;
    for (std::sregex_iterator m(kept.begin(), kept.end(), drawing), end; m != end; ++m) {
        EXPECT_EQ(m->position(), static_cast<std::ptrdiff_t>(covered)) << kept;
        covered = static_cast<std::size_t>(m->position() + m->length());
        if ((*m)[4].matched && (steps.empty() || steps.back() != (*m)[4].str()))
            steps.push_back((*m)[4].str());
    }
    EXPECT_EQ(covered, kept.size()) << kept;
    EXPECT_TRUE(kept.ends_with("\r\033[K")) << kept;
    EXPECT_FALSE(shown.line.shown);
    ASSERT_GE(steps.size(), 3U) << kept;
    EXPECT_EQ(steps[0], "greedy start");
    EXPECT_EQ(steps[1], "lower bound");
    const std::regex at_cap("cap ([0-9]+): (sets|prices|hunt|search|ties)");
    int cap = 0;
    for (std::size_t i = 2; i < steps.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(steps[i], m, at_cap)) << steps[i];
        EXPECT_GE(std::stoi(m[1].str()), cap) << steps[i];  // the caps rise
        cap = std::stoi(m[1].str());
    }
    EXPECT_EQ(cap, drawn.best_score.round);
}

// The proven numbering is the tie rule's, not the first thread's to find one of
// the optimal score: the same pair numbers with one job or many, run after run.
// Countries of one size, many of them, where numberings of the optimal score
// abound, and two groups of 30 in countries of 15 down to 4, where the pass along
// the tables leaves the cap to the search of its sets and the tie rule too.
TEST(OptimalNumbering, WritesTheSameProvenNumberingWhateverTheJobs)
{
    int searched = 0;  // fields whose bound at the start was below the optimum
    for (const unsigned seed : {0U, 1U, 2U, 3U, 4U, 5U, 12U}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random_generator rng = seeded_generator(seed);
        const std::string text =
            seed >= 6  ? two_group_text(30) + roster_text({30, 30}, {15, 12, 10, 8, 6, 5, 4}, rng)
            : seed % 2 ? two_group_text(12) + roster_text({12, 12}, {3, 3, 3, 3, 3, 3, 3, 3}, rng)
                       : round_robin_text(24) + roster_text({24}, {4, 4, 4, 4, 4, 4}, rng);
        std::vector<int> first;
        for (const int jobs : {1, 2, 3, 8, 8}) {
            SCOPED_TRACE("jobs " + std::to_string(jobs));
            auto f = read_field(text);
            search_clock clock = real_clock(60);
            report_stream report;
            search_limits limits;
            limits.jobs = jobs;
            const solver_result result =
                optimal_numbering(f->sched, f->pairs, clock, report, limits);
            ASSERT_TRUE(result.optimal) << report.kept;
            std::vector<int> ids;
            for (int k = 1; k <= f->pairs.totalpairs; ++k)
                ids.push_back(f->pairs.bestnumbering[at(k)]->id);
            if (first.empty()) {
                first = ids;
                const score best = result.best_score;
                searched += !report.kept.starts_with("Lower bound " + std::to_string(best.round) +
                                                     "/" + std::to_string(best.sum) + "\n");
            }
            EXPECT_EQ(ids, first);
        }
    }
    EXPECT_GE(searched, 5);
}
