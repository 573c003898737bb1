// The exact search as a whole, against the best score of every numbering on small
// fields, with its report lines, and cut short by the time limit.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pairopt/driver/solver.h"
#include "pairopt/heuristics/local_search.h"
#include "tests/pairopt_fields.h"
#include "tests/without_threads.h"

namespace {

// The score of a line of the given form, with (\d+)/(\d+) where it stands.
bool score_in(const std::string& line, const std::regex& form, score& found)
{
    std::smatch m;
    if (!std::regex_match(line, m, form))
        return false;
    found = {std::stoll(m[1].str()), std::stoll(m[2].str())};
    return true;
}

// The report lines of a search that ran to the end on a fake clock: the lower
// bound, every better score in falling order down to the best, every raised
// bound in rising order and never above the best, and the optimum, with the
// clause of a search that ran out of room when it did.
void check_report(const std::string& kept, score best, bool limited)
{
    static const std::regex bound_line(R"(Lower bound (\d+)/(\d+))");
    static const std::regex raised_line(R"(Lower bound (\d+)/(\d+) after 0\.00 seconds)");
    static const std::regex score_line(R"(Score (\d+)/(\d+) after 0\.00 seconds)");
    std::istringstream lines(kept);
    std::string line;
    std::getline(lines, line);
    score bound;
    ASSERT_TRUE(score_in(line, bound_line, bound)) << line;
    EXPECT_FALSE(score_beats(best, bound)) << line;
    std::vector<score> scores, bounds{bound};
    std::vector<std::string> rest;
    for (score found; std::getline(lines, line);) {
        if (score_in(line, score_line, found))
            scores.push_back(found);
        else if (score_in(line, raised_line, found))
            bounds.push_back(found);
        else
            rest.push_back(line);
    }
    ASSERT_FALSE(scores.empty()) << kept;
    for (std::size_t i = 1; i < scores.size(); ++i)
        EXPECT_TRUE(score_beats(scores[i], scores[i - 1])) << kept;
    EXPECT_EQ(scores.back(), best) << kept;
    for (std::size_t i = 1; i < bounds.size(); ++i)
        EXPECT_TRUE(score_beats(bounds[i - 1], bounds[i]) && !score_beats(best, bounds[i])) << kept;
    const std::string clause =
        limited ? "; short of memory, it went slower, but the score is proven" : "";
    EXPECT_EQ(rest, std::vector<std::string>{"Optimal score " + score_text(best) +
                                             ", proven in 0.00 seconds" + clause});
}

// Searches 60 small fields to the end and checks each against every numbering;
// returns how many of them ran out of room for sets or states.
int check_small_fields(const search_limits& limits, unsigned seed_base)
{
    int limited = 0;
    for (unsigned seed = seed_base; seed < seed_base + 60; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        owner_table start = fill_in_order(p);
        search_clock clock = fake_clock(1e9, 0);
        if (seed % 2 == 0)
            improve_by_swaps(p, start, clock);
        report_stream report;
        const solver_result result = solve_numbering(p, start, clock, report, limits);
        if (!result.optimal || !valid_numbering(p, result.best)) {
            ADD_FAILURE() << "not proven, or not a valid numbering";
            continue;
        }
        EXPECT_EQ(numbering_score(p, result.best), result.best_score);
        EXPECT_EQ(result.best_score, best_by_enumeration(p));
        EXPECT_EQ(result.bound, result.best_score);
        check_report(report.kept, result.best_score, result.limited);
        limited += result.limited ? 1 : 0;
    }
    return limited;
}

}  // namespace

TEST(PairoptSolver, FindsTheBestScoreOfEveryNumberingOnSmallFields)
{
    EXPECT_EQ(check_small_fields(search_limits{}, 0), 0);
}

TEST(PairoptSolver, FindsItAlsoWhenNoSetsAreHeldInAdvance)
{
    // No room for the sets of any class: every country is placed by the walk
    // over the free numbers.
    // Their final lines say so, wherever a cap was searched.
    EXPECT_GT(check_small_fields(
                  search_limits{.class_sets = 0, .apart_class_sets = 0, .total_sets = 0}, 1000),
              0);
    // Room for a few sets only: some classes are held, others walked.
    EXPECT_GT(check_small_fields(
                  search_limits{.class_sets = 8, .apart_class_sets = 8, .total_sets = 12}, 2000),
              0);
}

TEST(PairoptSolver, FindsItAlsoInEightJobs)
{
    // The descent and the restarts beside the climb: the same optimum, the lines
    // still whole, each score better than the one before, each bound higher.
    check_small_fields(search_limits{.jobs = 8}, 3000);
}

TEST(PairoptSolver, KnownSmallScores)
{
    // One group of four, a round robin of three rounds.
    schedule s;
    read_schedule_text(round_robin_text(4), s);
    struct {
        std::vector<std::vector<int>> countries;
        score best;
    } cases[] = {
        {{{2}, {2}}, {1, 2}},
        {{{4}}, {3, 9}},
        {{{1}, {1}, {1}, {1}}, {0, 0}},
    };
    for (const auto& c : cases) {
        const numbering_problem p = problem_of(s, c.countries);
        search_clock clock = fake_clock(1e9, 0);
        report_stream report;
        const solver_result result = solve_numbering(p, fill_in_order(p), clock, report);
        EXPECT_TRUE(result.optimal);
        EXPECT_EQ(result.best_score, c.best);
    }
}

TEST(PairoptSolver, ReportsTheBoundEveryBetterScoreAndTheOptimum)
{
    // Ten pairs in a round robin, three countries of three: alone, each country
    // can keep its pairs apart after round 3, but not all three at once.
    schedule s;
    read_schedule_text(round_robin_text(10), s);
    const numbering_problem p = problem_of(s, {{3}, {3}, {3}});
    search_clock clock = fake_clock(1e9, 0);
    report_stream report;
    const solver_result result = solve_numbering(p, fill_in_order(p), clock, report);
    // Rounds 3 and 4 are proven empty in turn, and one country then has its
    // latest meeting in the next round (27 + 4² - 3², 27 + 5² - 3²); at round 5
    // the prices raise the sum.
    EXPECT_EQ(report.kept, "Lower bound 3/27\n"
                           "Score 9/194 after 0.00 seconds\n"
                           "Score 5/59 after 0.00 seconds\n"
                           "Lower bound 4/34 after 0.00 seconds\n"
                           "Lower bound 5/43 after 0.00 seconds\n"
                           "Lower bound 5/50 after 0.00 seconds\n"
                           "Optimal score 5/59, proven in 0.00 seconds\n");
    EXPECT_EQ(best_by_enumeration(p), (score{5, 59}));
}

TEST(PairoptSolver, EndsAtTheTimeLimitWithAValidNumberingAndABound)
{
    schedule s;
    read_schedule_text(round_robin_text(20), s);
    const numbering_problem p = problem_of(s, {{5}, {5}, {5}, {5}});
    // Every reading of the fake clock takes a second, so the limit comes after a
    // few readings, long before the proof.
    search_clock clock = fake_clock(6, 1);
    report_stream report;
    const owner_table start = fill_in_order(p);
    const solver_result result = solve_numbering(p, start, clock, report);
    EXPECT_FALSE(result.optimal);
    EXPECT_TRUE(valid_numbering(p, result.best));
    EXPECT_EQ(numbering_score(p, result.best), result.best_score);
    EXPECT_FALSE(score_beats(numbering_score(p, start), result.best_score));
    EXPECT_TRUE(score_beats(result.bound, result.best_score));
    const std::string last = "Time limit reached: best score " + score_text(result.best_score) +
                             ", lower bound " + score_text(result.bound) + "\n";
    EXPECT_TRUE(report.kept.ends_with(last)) << report.kept;
    // Every bound told on the way, the start line's among them, is at most the final one.
    static const std::regex bound_line(R"(Lower bound (\d+)/(\d+)( after .*)?)");
    std::istringstream lines(report.kept);
    int bounds = 0;
    for (std::string line; std::getline(lines, line);)
        if (score bound; score_in(line, bound_line, bound)) {
            ++bounds;
            EXPECT_FALSE(score_beats(result.bound, bound)) << line;
        }
    EXPECT_GT(bounds, 0);
}

TEST(PairoptSolver, StopsOnItsBestNumberingWhenMemoryRunsOut)
{
    // Three countries of three in ten pairs: the local search reaches 5/59, and
    // the climb's first cap, round 3, fails to allocate; in one job in this thread,
    // in four in the climb's own thread beside the descent and the restarts, whose
    // proof of round 4 may raise the bound first.
    schedule s;
    read_schedule_text(round_robin_text(10), s);
    const numbering_problem p = problem_of(s, {{3}, {3}, {3}});
    for (const int jobs : {1, 4}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        search_clock clock = fake_clock(1e9, 0);
        report_stream report;
        const search_limits limits{.jobs = jobs, .fail_in_climb = true};
        const solver_result result = solve_numbering(p, fill_in_order(p), clock, report, limits);
        EXPECT_TRUE(result.out_of_memory);
        EXPECT_FALSE(result.optimal);
        EXPECT_TRUE(valid_numbering(p, result.best));
        EXPECT_EQ(numbering_score(p, result.best), result.best_score);
        EXPECT_EQ(result.best_score, (score{5, 59}));
        EXPECT_TRUE(result.bound == (score{3, 27}) || result.bound == (score{5, 43}));
        EXPECT_TRUE(report.kept.ends_with("\nOut of memory: best score 5/59, lower bound " +
                                          score_text(result.bound) + "\n"))
            << report.kept;
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(PairoptSolver, RunsInTheCallersThreadWhenNoOtherCanStart)
{
    // No room for a thread's stack: the climb runs in the caller, proves the
    // optimum, and one Warning line says that the threads did not start.
    schedule s;
    read_schedule_text(round_robin_text(10), s);
    const numbering_problem p = problem_of(s, {{3}, {3}, {3}});
    const int status = status_without_threads(std::size_t{4} << 20, [&] {
        search_clock clock = fake_clock(1e9, 0);
        report_stream report;
        const solver_result result =
            solve_numbering(p, fill_in_order(p), clock, report, search_limits{.jobs = 4});
        return result.optimal &&
               report.kept.ends_with(
                   "\nWarning: of the 4 threads asked for, not all could be started; the "
                   "search ran with fewer\nOptimal score 5/59, proven in 0.00 seconds\n");
    });
    if (status == threads_still_start)
        GTEST_SKIP() << "a thread's stack was kept from before";
    EXPECT_EQ(status, 0);
}
#endif
