// The restarts beside the climb: when the climb's pass along the tables holds
// them, and that they post a better numbering than the shared best once free.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pairopt/driver/restarts.h"
#include "pairopt/driver/threads.h"
#include "tests/pairopt_fields.h"

TEST(PairoptRestarts, ThePassHoldsEveryRestartAtItsStartAndAllButTheFirstWhileItLasts)
{
    // The pass began at `since` seconds (or none runs); restart number `restart`
    // asks at `now`.
    struct {
        double since, now;
        int restart;
        bool passing, held;
    } cases[] = {
        {0, 1, 0, false, false},    // no pass: no restart waits
        {0, 1, 3, false, false},    // nor any other
        {0, 1, 0, true, true},      // a young pass holds the first restart
        {0, 1, 3, true, true},      // and every other
        {10, 14.9, 0, true, true},  // the first, for the pass's first seconds
        {10, 15, 0, true, false},   // and then goes on
        {10, 15, 1, true, true},    // the others wait while the pass lasts
        {0, 100, 2, true, true},    // however long
    };
    for (const auto& c : cases) {
        thread_board board;
        board.passing = c.passing;
        board.pass_since = c.since;
        EXPECT_EQ(held_by_pass(board, c.restart, c.now), c.held)
            << c.passing << " " << c.since << " " << c.now << " " << c.restart;
    }
}

namespace {

// Sixteen pairs in a round robin, four countries of four, numbered in order: far
// from the best, and at a round that the bound holds, so that the descent has no
// cap to search and only the restarts can post a better numbering.
struct restart_field {
    schedule sched;
    numbering_problem problem;
    search_clock clock = fake_clock(1e9, 0);
    report_stream report;
    incumbent inc;
    thread_board board;
    search_facts facts;
    score start;
};

void open_field(restart_field& f)
{
    read_schedule_text(round_robin_text(16), f.sched);
    f.problem = problem_of(f.sched, {{4}, {4}, {4}, {4}});
    const owner_table start = fill_in_order(f.problem);
    f.start = numbering_score(f.problem, start);
    open_kept_report(f.report);
    f.inc.watches = &f.board.watches;
    open_incumbent(f.inc, f.problem, {f.start.round, 0}, start, f.clock, f.report, nullptr);
    f.facts.problem = &f.problem;
    f.facts.rounds = meeting_rounds(f.problem);
    f.facts.least.assign(f.problem.classes.size(), 0);
    f.facts.shared = &f.inc;
    f.facts.board = &f.board;
}

// Whether the incumbent comes to hold a better numbering than the start, within
// a generous wait.
bool improves(const restart_field& f)
{
    for (int waited = 0; waited < 1000; ++waited) {
        if (score_beats(best_now(f.inc), f.start))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(PairoptRestarts, ARestartPostsABetterNumberingBesideAPassThatHasRunAWhile)
{
    restart_field f;
    open_field(f);
    f.board.pass_since = -10;  // the fake clocks read 0: the pass began 10 s ago
    f.board.passing = true;
    helper_threads threads;
    start_helpers(threads, f.facts, f.clock, 4);
    EXPECT_TRUE(improves(f));
    stop_helpers(threads);
}
