// baserota: expands the base round of a two-group schedule on standard input into a
// schedule of one group of all pairs. Arguments are ignored.
#include <unistd.h>

#include "baserota.h"
#include "subr.h"

int main()
{
    static output out;
    open_output(out, STDOUT_FILENO);
    try {
        input in = input_from_fd(STDIN_FILENO);
        base_round b;
        read_base_round(in, b);
        write_expansion(out, b);
        flush_output(out);
    } catch (...) {
        return report_failure();
    }
    return 0;
}
