// tworota N: writes the schedule of two groups of N pairs, N in 4..100.
#include <unistd.h>

#include "subr.h"
#include "tworota.h"

int main(int argc, char** argv)
{
    static output out;
    open_output(out, STDOUT_FILENO);
    try {
        bound_check(argc, "argument count", 2, 2);
        const int groupsize = bound_check(decimal_value(argv[1]), "group size", 4, 100);
        write_two_groups(out, groupsize);
        flush_output(out);
    } catch (...) {
        return report_failure();
    }
    return 0;
}
