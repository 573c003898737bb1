// baserota: expands the base round of a two-group schedule on standard input into a
// schedule of one group of all pairs. Arguments are ignored.
#include <unistd.h>

#include "baserota.h"
#include "common/cli.h"
#include "common/subr.h"

namespace {

constexpr program_help help{"baserota", R"(Usage: baserota < HEADER-AND-BASE-ROUND
       baserota --help | --version

Reads the header of a two-group meeting schedule (rounds R, tables per round T,
the number of groups 2, the group sizes A and B) and one base round of T
meetings, and writes on standard output a schedule of R rounds for one group of
A + B pairs. Round 1 is the base round; in every later round the pair numbers
1 to A advance by one (A is followed by 1) while A + 1 to A + B keep their
places. Other arguments are ignored.

Options (as the first argument):
  --help     this text
  --version  the name and version of the suite

Example: echo 5 3 2 5 1  1 6 2 5 3 4 | baserota

More in the manual: man baserota
)"};

}  // namespace

int main(int argc, char** argv)
{
    static output out;
    open_output(out, STDOUT_FILENO);
    try {
        // The answer to --help or --version comes before standard input is touched, so such a call
        // needs no schedule there.
        if (answer_help_or_version(argc, argv, help, out))
            return 0;
        hint_at_terminal(STDIN_FILENO, help.name,
                         "the header of a two-group schedule and one base round");
        input in = input_from_fd(STDIN_FILENO);
        base_round b;
        // Reading finishes before writing starts: a base round that read_base_round refuses leaves
        // no partial schedule on standard output.
        read_base_round(in, b);
        // For the input 5 3 2 5 1 and the base round 1 6 2 5 3 4, round 2 is 2 6 3 1 4 5: pair 5
        // wraps to 1 and pair 6, the fixed group, stays.
        write_expansion(out, b);
        // Flushed inside the try block, so that an exception from the flush also ends in
        // report_failure.
        flush_output(out);
    } catch (...) {
        return report_failure();
    }
    return 0;
}
