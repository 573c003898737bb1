// pairseat: reads a meeting schedule followed by the pair roster and writes the
// roster back in the order of the best pair numbering found, line k for pair
// number k. Reports go to standard error. Arguments are ignored.
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <ctime>

#include "numbering.h"
#include "roster.h"
#include "schedule.h"
#include "search.h"
#include "subr.h"

int main()
{
    static output out;
    open_output(out, STDOUT_FILENO);
    // A reader of the reports that goes away must not end the search; a closed
    // standard output then shows as a write error.
    std::signal(SIGPIPE, SIG_IGN);
    report_stream reports;
    open_report(reports, STDERR_FILENO);
    try {
        // Runs started within the same second on the same input make the same tries.
        const auto seed = static_cast<std::uint64_t>(std::time(nullptr));
        input in = input_from_fd(STDIN_FILENO);
        static schedule s;
        read_schedule(in, s);
        static roster r;
        read_roster(in, s.info.groupsize, r);

        numbering_state tries;
        start_numbering(tries, s, r, seed);
        user_clock clock;
        search state;
        start_search(state, r.totalpairs);
        run_search(state, tries, clock, reports);
        report_final(state, reports);

        output_numbering(r, out);
        flush_output(out);
    } catch (...) {
        return report_failure();
    }
    return 0;
}
