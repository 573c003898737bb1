// fullrota PAIRS: writes the complete round robin of an even number of pairs.
#include <unistd.h>

#include "fullrota.h"
#include "subr.h"

int main(int argc, char** argv)
{
    static output out;
    open_output(out, STDOUT_FILENO);
    try {
        bound_check(argc, "argument count", 2, 2);
        const int pairs = decimal_value(argv[1]);
        if (pairs % 2 != 0)
            error("pairs should be even");
        const std::vector<int> base = round_robin_base(pairs);
        write_round_robin(out, pairs, base);
        flush_output(out);
    } catch (...) {
        return report_failure();
    }
    return 0;
}
