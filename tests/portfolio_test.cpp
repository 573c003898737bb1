// The helpers beside the climb, while the climb passes along the tables: every
// restart waits at the pass's start, and the first one goes on once the pass has
// run a while.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pairopt/driver/portfolio.h"
#include "tests/pairopt_fields.h"

namespace {

// Sixteen pairs in a round robin, four countries of four, numbered in order: far
// from the best, and at a round that the bound holds, so that the descent has no
// cap to search and only the restarts can post a better numbering.
struct passing_field {
    schedule sched;
    numbering_problem problem;
    std::vector<int> rounds;
    search_clock clock = fake_clock(1e9, 0);
    report_stream report;
    incumbent inc;
    score start;
};

void open_field(passing_field& f, double pass_since)
{
    read_schedule_text(round_robin_text(16), f.sched);
    f.problem = problem_of(f.sched, {{4}, {4}, {4}, {4}});
    f.rounds = meeting_rounds(f.problem);
    const owner_table start = fill_in_order(f.problem);
    f.start = numbering_score(f.problem, start);
    open_kept_report(f.report);
    open_incumbent(f.inc, f.problem, {f.start.round, 0}, start, f.clock, f.report, nullptr);
    f.inc.pass_since = pass_since;
    f.inc.passing = true;
}

void fill_base(helper& base, passing_field& f)
{
    base.problem = &f.problem;
    base.rounds = &f.rounds;
    base.least.assign(f.problem.classes.size(), 0);
    base.shared = &f.inc;
    base.clock = f.clock;
}

// Whether the incumbent holds a better numbering than the start within a few
// seconds.
bool improves(const passing_field& f)
{
    for (int waited = 0; waited < 500; ++waited) {
        if (score_beats(best_now(f.inc), f.start))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(PairoptPortfolio, ARestartGoesOnBesideAPassThatHasRunAWhile)
{
    passing_field f;
    open_field(f, -10);  // the fake clocks read 0: the pass began 10 s ago
    helper base;
    fill_base(base, f);
    portfolio pf;
    start_portfolio(pf, base, 4);
    EXPECT_TRUE(improves(f));
    EXPECT_TRUE(f.inc.passing);
    stop_portfolio(pf);
}

TEST(PairoptPortfolio, EveryRestartWaitsAtThePassStart)
{
    passing_field f;
    open_field(f, 0);
    helper base;
    fill_base(base, f);
    portfolio pf;
    start_portfolio(pf, base, 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(best_now(f.inc), f.start);
    f.inc.passing = false;  // the pass is over: the restarts take up the search
    EXPECT_TRUE(improves(f));
    stop_portfolio(pf);
}
