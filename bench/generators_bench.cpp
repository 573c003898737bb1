// Writing schedules: the suite's writer against printf on the same numbers.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "fullrota.h"

namespace {

constexpr int large_field = 4000;

// The round robin of write_round_robin, written number by number with printf("%d ").
void printf_round_robin(std::FILE* file, int pairs, const std::vector<int>& base)
{
    std::fprintf(file, "%d\n%d\n%d\n%d\n", pairs - 1, pairs / 2, 1, pairs);
    const int rotating = pairs - 1;
    for (int r = 1; r <= rotating; ++r) {
        for (int x : base) {
            int v = x;
            if (v <= rotating) {
                v += r - 1;
                if (v > rotating)
                    v -= rotating;
            }
            std::fprintf(file, "%d ", v);
        }
        std::fputc('\n', file);
    }
}

void numbers_written(benchmark::State& state, int pairs)
{
    const auto numbers = static_cast<std::int64_t>(pairs) * (pairs - 1);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * numbers);
}

void BM_fullrota_writer(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    const std::vector<int> base = round_robin_base(pairs);
    int fd = open("/dev/null", O_WRONLY);
    static output out;
    open_output(out, fd);
    for (auto _ : state) {
        write_round_robin(out, pairs, base);
        flush_output(out);
    }
    close(fd);
    numbers_written(state, pairs);
}

void BM_fullrota_printf(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    const std::vector<int> base = round_robin_base(pairs);
    std::FILE* file = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        printf_round_robin(file, pairs, base);
        std::fflush(file);
    }
    std::fclose(file);
    numbers_written(state, pairs);
}

}  // namespace

BENCHMARK(BM_fullrota_writer)->Arg(large_field)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fullrota_printf)->Arg(large_field)->Unit(benchmark::kMillisecond);
