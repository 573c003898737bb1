// The timing loop of the writer benchmarks: the suite's writer on /dev/null,
// flushed after every schedule or sheet as a program flushes its standard output.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "common/output.h"

// Times write(out), once per iteration of state.
template <typename Write>
void time_writes(benchmark::State& state, Write write)
{
    int fd = open("/dev/null", O_WRONLY);
    static output out;
    open_output(out, fd);
    for (auto _ : state) {
        write(out);
        flush_output(out);
    }
    close(fd);
}
