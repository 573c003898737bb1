// What a person sees at a terminal: the hint of a program that waits for its
// standard input, and the status line of a search, drawn over and erased so that the
// report lines read as they do in a file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <thread>
#include <vector>

#include "tests/programs/numbered_output.h"
#include "tests/programs/run_program.h"

namespace {

struct typed_run {
    std::vector<std::string> args;  // the program's name first
    std::string typed;              // the lines typed before Ctrl-D
    std::string shown;              // what the terminal shows: a regular expression
    std::string written;            // standard output
};

}  // namespace

TEST(Terminal, AProgramReadingTheTerminalSaysWhatItWantsThenReadsUntilCtrlD)
{
    const std::string one_pair = "0 0 1 1\nAnn,Bo,7,NOR\n";
    // A file named on the command line is not read; the hint says how to redirect it.
    const std::string file = testing::TempDir() + "event.txt";
    std::FILE* event = std::fopen(file.c_str(), "w");
    ASSERT_NE(event, nullptr);
    std::fclose(event);
    const typed_run runs[] = {
        {{"pairseat", file},
         one_pair,
         "pairseat: " + file + " is not read; redirect it: pairseat < " + file +
             "; reading a meeting schedule and then the roster from the terminal; end it with "
             "Ctrl-D\nAt try 1\\(10\\) round 0/0 beats 1000000/1000000\nFound best "
             "possibility at try 1\\(10\\), score 0/0\n",
         "Ann,Bo,7,NOR\n"},
        {{"pairseat"},
         one_pair,
         "pairseat: reading a meeting schedule and then the roster from the terminal; end it "
         "with Ctrl-D\nAt try 1\\(10\\) round 0/0 beats 1000000/1000000\nFound best "
         "possibility at try 1\\(10\\), score 0/0\n",
         "Ann,Bo,7,NOR\n"},
        {{"pairopt"},
         one_pair,
         "pairopt: reading a meeting schedule and then the roster from the terminal; end it "
         "with Ctrl-D\nLower bound 0/0\n[\\s\\S]*Optimal score 0/0[^\n]*\n",
         "Ann,Bo,7,NOR\n"},
        {{"baserota"},
         "3 3 2 3 3\n1 4 2 5 3 6\n",
         "baserota: reading the header of a two-group schedule and one base round from the "
         "terminal; end it with Ctrl-D\n",
         "3\n3\n1\n6\n1 4 2 5 3 6 \n2 4 3 5 1 6 \n3 4 1 5 2 6 \n"},
        {{"pairsheet"},
         "1 1 1 2\n1 2\nAnn,Bo,1,X\nCy,Di,2,Y\n",
         "pairsheet: reading a meeting schedule and a numbered roster from the terminal; end "
         "it with Ctrl-D\n",
         "Round 1\nTable 1: 1 Ann & Bo (X) against 2 Cy & Di (Y)\n"},
        // --check reads no roster, and its hint says so.
        {{"pairsheet", "--check"},
         "1 1 1 2\n1 2\n",
         "pairsheet: reading a meeting schedule from the terminal; end it with Ctrl-D\n",
         "Nothing unusual: every pair plays once in every round and meets every other pair "
         "exactly once\n"},
    };
    for (const typed_run& r : runs) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        run_setup setup;
        setup.args = r.args;
        setup.input_terminal = true;
        setup.error_terminal = true;
        program_run run = start_program(setup);
        // The hint comes before anything is read.
        const std::string hint = read_until(run.terminal, "\n", 10);
        EXPECT_TRUE(hint.ends_with("end it with Ctrl-D\n")) << hint;
        ASSERT_EQ(write(run.terminal, r.typed.data(), r.typed.size()),
                  static_cast<ssize_t>(r.typed.size()));
        ASSERT_EQ(write(run.terminal, "\x04", 1), 1);
        const std::string shown = hint + read_all(run.terminal, 20);
        const int status = wait_for(run, 10);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_TRUE(std::regex_match(shown, std::regex(r.shown))) << shown;
        EXPECT_EQ(output_file(run), r.written);
        finish(run);
    }
}

namespace {

// A search at a terminal: how its status line and its report lines read.
struct status_run {
    std::vector<std::string> args;
    std::string field;
    std::string first_numbering;  // the start of the report line of the first numbering
    std::string drawing;          // the text of one status line
    std::string report_lines;     // every report line, the final one last
    std::string shown_once;       // what some status line shows
    std::string shown_soon;       // text that some status line shows once under way
    std::string (*final)(const std::string& reports);
};

}  // namespace

TEST(Terminal, TheStatusLineIsRedrawnInPlaceAndErasedBeforeEveryReportLine)
{
    const std::string score = "[0-9]+/[0-9]+";
    const status_run runs[] = {
        {{"pairseat"},
         source_file("bench/field200.txt"),
         "At try 1(",
         "try [0-9]+ of [0-9]+ \\([0-9]+%\\), [0-9]+s, best " + score,
         "(At try [0-9]+\\([0-9]+\\) round " + score + " beats " + score +
             "\n(Extending search to [0-9]+ tries\n)?)+Found best possibility at try "
             "[0-9]+\\([0-9]+\\), score " +
             score + "\n",
         ", best " + score,
         ", best ",
         final_score},
        {{"pairopt", "600"},
         long_search_field(),
         "Score ",
         "[0-9ms]+ of 10m00s(, best " + score + ")?(, bound " + score +
             ")?, (greedy start|lower bound|cap [0-9]+: (sets|prices|hunt|search|ties)|"
             "(cap [0-9]+: search, )?[0-9]+ jobs)",
         "Lower bound " + score + "\n((Score|Lower bound) " + score +
             " after [0-9]+\\.[0-9]{2} seconds\n)+" + "Interrupted: best score " + score +
             ", lower bound " + score +
             "(; short of memory, it went slower: a longer time limit may prove more)?\n",
         ", best " + score + ", bound " + score + ", cap [0-9]+: ",
         ", cap ",
         interrupted_score},
    };
    for (const status_run& r : runs) {
        SCOPED_TRACE(r.args[0]);
        // Standard input is a file, so there is no hint; standard error is the terminal.
        run_setup setup;
        setup.args = r.args;
        setup.input = r.field;
        setup.error_terminal = true;
        program_run run = start_program(setup);
        // The search goes on for a while after its first numbering.
        std::string shown = read_until(run.terminal, r.first_numbering, 120);
        // The local search comes before the exact search's steps: wait for those
        // (slower under the sanitizers), then a little longer.
        shown += read_until(run.terminal, r.shown_soon, 120);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_EQ(kill(run.pid, SIGINT), 0);
        shown += read_all(run.terminal, 30);
        const int status = wait_for(run, 10);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

        // Every drawing starts at the first column and clears what an older, longer
        // one left; an erasure is the same without text.
        const std::regex drawing("\r(" + r.drawing + ")?\033\\[K");
        const std::string reports = std::regex_replace(shown, drawing, "");
        const auto drawings = std::distance(
            std::sregex_iterator(shown.begin(), shown.end(), drawing), std::sregex_iterator());
        EXPECT_GE(drawings, 4) << shown;
        EXPECT_TRUE(std::regex_search(shown, std::regex("\r[^\r]*" + r.shown_once))) << shown;
        EXPECT_EQ(reports.find_first_of("\r\033"), std::string::npos) << shown;
        // Without them the report lines read as in a file, the last one the final line.
        EXPECT_TRUE(std::regex_match(reports, std::regex(r.report_lines))) << reports;
        // A report line never starts behind a status line: text that follows a
        // drawing is a drawing or an erasure, and nothing is left standing at the end.
        const std::regex behind("\r[^\r\n\033]+\033\\[K[^\r]");
        EXPECT_FALSE(std::regex_search(shown, behind)) << shown;
        EXPECT_TRUE(shown.ends_with("\n")) << shown;
        auto f = read_field(setup.input);
        EXPECT_EQ(written_score(*f, output_file(run)), r.final(reports));
        finish(run);
    }
}
