// pairopt [SECONDS | --time SECONDS]: reads a meeting schedule followed by the pair roster, like
// pairseat, and writes the roster back in the order of the best pair numbering,
// proven best, or the best found with a proven lower bound when the time limit
// (default 60 seconds) comes first. Reports go to standard error.
#include <unistd.h>

#include <csignal>

#include "common/cli.h"
#include "common/clock.h"
#include "common/report.h"
#include "common/subr.h"
#include "optimal_numbering.h"
#include "options.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"

namespace {

constexpr program_help help{"pairopt",
                            R"(Usage: pairopt [SECONDS] < SCHEDULE-AND-ROSTER > NUMBERED-ROSTER
       pairopt --time SECONDS < SCHEDULE-AND-ROSTER > NUMBERED-ROSTER
       pairopt --help | --version

Reads what pairseat reads, a meeting schedule followed by the roster of the
entered pairs, and writes what pairseat writes, the roster in pair-number
order, line k for the pair of pair number k. Instead of random tries it finds
the numbering of the lowest score (the latest round in which compatriots meet,
then the sum of the squares of each country's latest round) and proves that
none scores lower. Standard error gets a lower bound at the start, every better
score and the verdict at the end.

Options:
  SECONDS, --time SECONDS  the time limit, 1 to 86400 (default 60); when it
                           comes first the best numbering found is written,
                           with how far from the best it can be
  --help                   this text
  --version                the version

Example: { tworota 12; cat examples/roster24-two-groups.txt; } | pairopt 600

More in the manual: man pairopt
)"};

}  // namespace

int main(int argc, char** argv)
{
    static output out;
    open_output(out, STDOUT_FILENO);
    // A reader of the reports that goes away must not end the search.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const pairopt_options options = parse_options({argv + 1, argv + argc});
        if (options.help || options.version) {
            (options.help ? write_help : write_version)(help, out);
            return 0;
        }
        hint_at_terminal(STDIN_FILENO, help.name, "a meeting schedule and then the roster");
        input in = input_from_fd(STDIN_FILENO);
        static schedule s;
        read_schedule(in, s);
        static roster r;
        read_roster(in, s.info.groupsize, r);
        if (const std::string warning = header_warning(r); !warning.empty())
            write_warning(warning);

        // The limit is the search's: a roster typed in or a slow pipe takes none of it.
        search_clock clock = real_clock(options.seconds);
        report_stream report;
        open_report(report, STDERR_FILENO);
        optimal_numbering(s, r, clock, report);

        output_numbering(r, out);
        flush_output(out);
    } catch (...) {
        return report_failure();
    }
    return 0;
}
