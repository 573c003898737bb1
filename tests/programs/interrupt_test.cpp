// Interrupting a search: SIGINT or SIGTERM during the search of pairseat or pairopt
// on a field that takes minutes ends the search there, with the final line and the best
// numbering written, status 0; before the first numbering a signal ends the program
// at once. Once the search is over a first signal is held until the numbering is out,
// and a second one ends the program at once; a pipe is grown to take the numbering
// whole, so that a reader that does not read holds the program in no write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/programs/numbered_output.h"
#include "tests/programs/run_program.h"

namespace {

struct searcher {
    std::vector<std::string> args;
    std::string field;            // a search of minutes, whose first numbering comes at once
    std::string first_numbering;  // the start of the report line of the first numbering
    std::string final_start;      // the start of the final line
    std::string (*final)(const std::string& reports);  // the score the final line names
};

const std::vector<searcher>& searchers()
{
    static const std::vector<searcher> all = {
        // Two groups of 100 pairs.
        {{"pairseat"},
         source_file("bench/field200.txt"),
         "At try 1(400000) round ",
         "Found best possibility",
         final_score},
        {{"pairopt", "600"}, long_search_field(), "Score ", "Interrupted: ", interrupted_score},
    };
    return all;
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Starts the program on the large field and waits until its first numbering is
// kept and it has searched on for a while.
program_run search_under_way(const searcher& p, bool output_pipe)
{
    run_setup setup;
    setup.args = p.args;
    setup.input = p.field;
    setup.output_pipe = output_pipe;
    program_run run = start_program(setup);
    const std::string reports = read_until(run.error, p.first_numbering, 60);
    EXPECT_NE(reports.find(p.first_numbering), std::string::npos) << reports;
    sleep_ms(300);
    return run;
}

// Waits until bytes stand in the unread output pipe, at most `seconds`: the
// numbering is on its way, and being larger than the pipe it cannot be written whole.
bool output_started(const program_run& run, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (int waiting = 0; ioctl(run.output, FIONREAD, &waiting) == 0;) {
        if (waiting > 0)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        sleep_ms(10);
    }
    return false;
}

}  // namespace

TEST(Interrupt, EndsTheSearchWithTheFinalLineAndTheBestNumbering)
{
    for (const searcher& p : searchers())
        for (int signal_number : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(p.args[0] + " " + strsignal(signal_number));
            program_run run = search_under_way(p, false);
            ASSERT_EQ(kill(run.pid, signal_number), 0);
            const std::string reports = read_all(run.error, 30);
            const int status = wait_for(run, 30);
            ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
            EXPECT_EQ(WEXITSTATUS(status), 0);
            const std::string score = p.final(reports);
            EXPECT_FALSE(score.empty()) << reports;
            auto f = read_field(p.field);
            EXPECT_EQ(written_score(*f, output_file(run)), score);
            finish(run);
        }
}

TEST(Interrupt, APipeThatNobodyReadsTakesTheWholeNumberingDespiteASecondSignal)
{
    for (const searcher& p : searchers()) {
        SCOPED_TRACE(p.args[0]);
        // A pipe of one page that nobody reads, and a numbering of 7 kB.
        program_run run = search_under_way(p, true);
        ASSERT_EQ(kill(run.pid, SIGINT), 0);
        const std::string reports = read_until(run.error, p.final_start, 30);
        sleep_ms(500);
        kill(run.pid, SIGINT);
        const int status = wait_for(run, 5);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        auto f = read_field(p.field);
        EXPECT_EQ(written_score(*f, read_all(run.output, 5)),
                  p.final(reports + read_all(run.error, 5)));
        finish(run);
    }
}

namespace {

// The programs on a field whose search ends at once, writing into a socket of a
// few kB that nobody reads: unlike a pipe, it cannot grow to take the numbering.
// Returns once the final line is in and the program has waited in its write.
program_run waiting_in_its_write(const std::string& program)
{
    run_setup setup;
    setup.args = {program};
    setup.input = solo_countries_field();
    setup.output_socket = true;
    program_run run = start_program(setup);
    const std::string final_start = program == "pairseat" ? "Found best" : "Optimal score";
    const std::string reports = read_until(run.error, final_start, 30);
    EXPECT_NE(reports.find(final_start), std::string::npos) << reports;
    EXPECT_TRUE(output_started(run, 30)) << "no numbering written";
    EXPECT_EQ(wait_for(run, 0), -1) << "the program should wait in its write";
    return run;
}

}  // namespace

TEST(Interrupt, AFirstSignalWhileTheNumberingIsWrittenIsHeldUntilTheLastLineIsOut)
{
    for (const std::string program : {"pairseat", "pairopt"})
        for (int signal_number : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(program + " " + strsignal(signal_number));
            program_run run = waiting_in_its_write(program);
            ASSERT_EQ(kill(run.pid, signal_number), 0);
            // A signal that is not held ends the program in its write, before any
            // more of the numbering is out: the status says which.
            const std::string written = read_all(run.output, 5);
            const int status = wait_for(run, 5);
            ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
            EXPECT_EQ(WEXITSTATUS(status), 0);
            auto f = read_field(solo_countries_field());
            EXPECT_EQ(written_score(*f, written), "0/0");
            finish(run);
        }
}

TEST(Interrupt, ASecondSignalWhileTheNumberingIsWrittenEndsTheProgramAtOnce)
{
    for (const std::string program : {"pairseat", "pairopt"}) {
        SCOPED_TRACE(program);
        program_run run = waiting_in_its_write(program);
        ASSERT_EQ(kill(run.pid, SIGINT), 0);
        sleep_ms(300);
        ASSERT_EQ(kill(run.pid, SIGTERM), 0);
        const int status = wait_for(run, 5);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        finish(run);
    }
}

TEST(Interrupt, ASignalBeforeTheFirstNumberingEndsTheProgramWithNothingWritten)
{
    for (const searcher& p : searchers()) {
        SCOPED_TRACE(p.args[0]);
        // The schedule is on its way; the roster has not come yet.
        run_setup setup;
        setup.args = p.args;
        setup.input = p.field.substr(0, 1000);
        setup.input_pipe = true;
        program_run run = start_program(setup);
        sleep_ms(200);
        ASSERT_EQ(kill(run.pid, SIGINT), 0);
        const int status = wait_for(run, 5);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGINT);
        EXPECT_EQ(output_file(run), "");
        EXPECT_EQ(read_all(run.error, 1), "");
        finish(run);
    }
}
