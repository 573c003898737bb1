// tworota N: writes the schedule of two groups of N pairs, N in 4..100.
#include <unistd.h>

#include "common/cli.h"
#include "common/subr.h"
#include "tworota.h"

namespace {

constexpr program_help help{"tworota", R"(Usage: tworota N
       tworota --help | --version

Writes on standard output the meeting schedule of two groups of N pairs each,
N from 4 to 100: pair numbers 1 to N stay at their tables, N + 1 to 2N move one
table up after every round, and every stationary pair meets every moving pair
once. For an even N one round makes the moving group skip a table.

Options (as the first argument):
  --help     this text
  --version  the name and version of the suite

Example: { tworota 12; cat )" SUITE_EXAMPLES
                                       R"(/roster24-two-groups.txt; } | pairseat > numbered.txt

More in the manual: man tworota
)"};

}  // namespace

int main(int argc, char** argv)
{
    static output out;
    open_output(out, STDOUT_FILENO);
    try {
        // With --help argc is 2 as well, so the options are answered before the argument is
        // converted as a group size.
        if (answer_help_or_version(argc, argv, help, out))
            return 0;
        bound_check(argc, "argument count", 2, 2);
        const int groupsize = two_group_size(argv[1]);
        // For N = 12 there are 11 rounds; table 1 meets pair 20 in round 6 and pair 18 in round 7,
        // the round with the skip.
        write_two_groups(out, groupsize);
        flush_output(out);
    } catch (...) {
        // A refused argument count or group size arrives here as an exception, and the value
        // returned becomes the exit status.
        return report_failure();
    }
    return 0;
}
