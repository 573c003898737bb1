// fullrota PAIRS: writes the complete round robin of an even number of pairs.
#include <unistd.h>

#include "common/cli.h"
#include "common/subr.h"
#include "fullrota.h"

namespace {

// The raw string is interrupted around SUITE_EXAMPLES, which must expand to a string literal so
// that the pieces join into one text.
constexpr program_help help{"fullrota", R"(Usage: fullrota PAIRS
       fullrota --help | --version

Writes on standard output the meeting schedule of a complete round robin of
PAIRS pairs, an even number: PAIRS - 1 rounds in which every pair meets every
other pair once. The schedule is the header (rounds, tables per round, the
number of groups, the group size, one per line), then one line per round with
the two pair numbers of every table.

Options (as the first argument):
  --help     this text
  --version  the name and version of the suite

Example: { fullrota 14; cat )" SUITE_EXAMPLES R"(/roster14.txt; } | pairseat > numbered.txt

More in the manual: man fullrota
)"};

}  // namespace

int main(int argc, char** argv)
{
    static output out;
    open_output(out, STDOUT_FILENO);
    try {
        if (answer_help_or_version(argc, argv, help, out))
            return 0;
        // argc counts the program's name, so 2 means one argument; argv[1] is read only after this
        // test.
        bound_check(argc, "argument count", 2, 2);
        const int pairs = round_robin_pairs(argv[1]);
        // Built before anything is written, so a base table that cannot be had stops the program
        // without a partial schedule.
        const std::vector<int> base = round_robin_base(pairs);
        // For 14 pairs this gives 13 rounds of 7 tables.
        write_round_robin(out, pairs, base);
        flush_output(out);
    } catch (...) {
        return report_failure();
    }
    return 0;
}
