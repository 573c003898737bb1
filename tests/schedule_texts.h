// The schedules that the generators write, kept in memory as text for the tests.
#pragma once

#include <string>

#include "common/output.h"
#include "generators/fullrota.h"
#include "generators/tworota.h"

// Runs write(out) on a writer that keeps its bytes, and returns them.
template <typename Write>
std::string written_text(Write write)
{
    static output out;  // too large for the stack of a test
    open_kept_output(out);
    write(out);
    flush_output(out);
    return out.kept;
}

inline std::string round_robin_text(int pairs)
{
    return written_text(
        [pairs](output& out) { write_round_robin(out, pairs, round_robin_base(pairs)); });
}

inline std::string two_group_text(int groupsize)
{
    return written_text([groupsize](output& out) { write_two_groups(out, groupsize); });
}
