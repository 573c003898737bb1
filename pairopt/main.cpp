// pairopt [SECONDS]: reads a meeting schedule followed by the pair roster, like
// pairseat, and writes the roster back in the order of the best pair numbering,
// proven best, or the best found with a proven lower bound when the time limit
// (default 60 seconds) comes first. Reports go to standard error.
#include <unistd.h>

#include <csignal>

#include "common/clock.h"
#include "common/report.h"
#include "common/subr.h"
#include "optimal_numbering.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"

int main(int argc, char** argv)
{
    static output out;
    open_output(out, STDOUT_FILENO);
    // A reader of the reports that goes away must not end the search.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        bound_check(argc, "argument count", 1, 2);
        const int seconds =
            argc == 2 ? bound_check(decimal_value(argv[1]), "time limit", 1, 86400) : 60;
        input in = input_from_fd(STDIN_FILENO);
        static schedule s;
        read_schedule(in, s);
        static roster r;
        read_roster(in, s.info.groupsize, r);

        // The limit is the search's: a roster typed in or a slow pipe takes none of it.
        search_clock clock = real_clock(seconds);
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
