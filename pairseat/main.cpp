// pairseat: reads a meeting schedule followed by the pair roster and writes the
// roster back in the order of the best pair numbering found, line k for pair
// number k. Reports go to standard error. Arguments other than --help and
// --version are ignored.
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <ctime>
#include <limits>

#include "common/cli.h"
#include "common/interrupt.h"
#include "common/progress.h"
#include "common/subr.h"
#include "numbering.h"
#include "roster.h"
#include "schedule.h"
#include "search.h"

namespace {

constexpr program_help help{"pairseat", R"(Usage: pairseat < SCHEDULE-AND-ROSTER > NUMBERED-ROSTER
       pairseat --help | --version

Reads a meeting schedule followed by the roster of the entered pairs, one line
name1,name2,id,country per pair, the pairs of group 1 first, then group 2, and
decides which pair receives which pair number, so that pairs of one country
meet as early as possible, or never. Writes the roster back on standard output,
line k for the pair of pair number k, and reports every better numbering and
the best one on standard error. The search is random, seeded by the clock; at a
terminal a status line shows how far it has come. Ctrl-C ends the search early
and still writes the best numbering found. Other arguments are ignored.

Options (as the first argument):
  --help     this text
  --version  the name and version of the suite

Example: { fullrota 14; cat )" SUITE_EXAMPLES R"(/roster14.txt; } | pairseat > numbered.txt

More in the manual: man pairseat
)"};

// Makes the tries, with a status line when standard error is a terminal. A signal
// ends the search only once a complete numbering is kept, which the first try
// always makes; after the search a first signal is held, so that the numbering
// goes out whole, and a second one still ends the run at once.
void search_tries(search& state, numbering_state& tries, report_stream& reports,
                  progress_line& status)
{
    open_progress(status, STDERR_FILENO);
    reports.progress = &status;
    // No time limit: the clock only times the budget's extensions and the status
    // line, and carries the interrupt's flag.
    search_clock clock = real_clock(std::numeric_limits<double>::infinity());
    search_status shown;
    watch_status(clock, status, shown);
    clock.stop = &interrupt_signal;
    const bool more = search_once(state, tries, clock, reports);
    catch_interrupts();
    if (more)
        run_search(state, tries, clock, reports);
}

}  // namespace

int main(int argc, char** argv)
{
    static output out;
    open_output(out, STDOUT_FILENO);
    // A reader of the reports that goes away must not end the search; a closed
    // standard output then shows as a write error.
    std::signal(SIGPIPE, SIG_IGN);
    static progress_line status;
    report_stream reports;
    open_report(reports, STDERR_FILENO);
    try {
        if (answer_help_or_version(argc, argv, help, out))
            return 0;
        hint_at_terminal(STDIN_FILENO, help.name, "a meeting schedule and then the roster",
                         readable_file_argument(argc, argv));
        // Runs started within the same second on the same input make the same tries.
        const auto seed = static_cast<std::uint64_t>(std::time(nullptr));
        input in = input_from_fd(STDIN_FILENO);
        static schedule s;
        read_schedule(in, s);
        static roster r;
        const roster_reading how{::isatty(STDIN_FILENO) != 1, false};
        for (const std::string& warning : read_roster_warned(in, s.info.groupsize, r, how))
            write_warning(warning);

        numbering_state tries;
        start_numbering(tries, s, r, seed);
        search state;
        start_search(state, r.totalpairs);
        search_tries(state, tries, reports, status);
        report_final(state, reports);

        write_numbering(r, out);
    } catch (...) {
        erase_progress(status);
        return report_failure();
    }
    return 0;
}
