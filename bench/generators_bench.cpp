// Writing schedules: the suite's writer against printf on the same numbers.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "baserota.h"
#include "fullrota.h"
#include "tworota.h"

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

void numbers_per_run(benchmark::State& state, std::int64_t numbers)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * numbers);
}

void numbers_written(benchmark::State& state, int pairs)
{
    numbers_per_run(state, static_cast<std::int64_t>(pairs) * (pairs - 1));
}

// The numbers of the rounds of two groups of n pairs.
void two_group_numbers(benchmark::State& state, int n)
{
    numbers_per_run(state, static_cast<std::int64_t>(n % 2 == 0 ? n - 1 : n) * 2 * n);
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

// The schedule of write_two_groups, written with printf.
void printf_two_groups(std::FILE* file, int n)
{
    const int rounds = n % 2 == 0 ? n - 1 : n;
    const int skip_round = n % 2 == 0 ? n / 2 + 1 : n + 1;
    std::fprintf(file, "%d\n%d\n%d\n%d\n%d\n", rounds, n, 2, n, n);
    for (int i = 1; i <= rounds; ++i) {
        const int shift = i >= skip_round ? 1 : 0;
        for (int j = 1; j <= n; ++j)
            std::fprintf(file, "%d %d ", j, n + 1 + (n - i + j - shift) % n);
        std::fputc('\n', file);
    }
}

void BM_tworota_writer(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    int fd = open("/dev/null", O_WRONLY);
    static output out;
    open_output(out, fd);
    for (auto _ : state) {
        write_two_groups(out, n);
        flush_output(out);
    }
    close(fd);
    two_group_numbers(state, n);
}

void BM_tworota_printf(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::FILE* file = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        printf_two_groups(file, n);
        std::fflush(file);
    }
    std::fclose(file);
    two_group_numbers(state, n);
}

// A large expansion: 2000 rounds of the round-robin base round of 1000 pairs, 500
// tables, 999 of them rotating, so that the rounds wrap around twice.
base_round large_expansion(int rounds)
{
    base_round b;
    b.rounds = rounds;
    b.meetings = 500;
    b.rotating = 999;
    b.fixed = 1;
    b.pairs = round_robin_base(1000);
    return b;
}

// The expansion of write_expansion, written with printf.
void printf_expansion(std::FILE* file, const base_round& b)
{
    std::fprintf(file, "%d\n%d\n%d\n%d\n", b.rounds, b.meetings, 1, b.rotating + b.fixed);
    for (int r = 0; r < b.rounds; ++r) {
        for (int x : b.pairs)
            std::fprintf(file, "%d ", x <= b.rotating ? (x - 1 + r) % b.rotating + 1 : x);
        std::fputc('\n', file);
    }
}

void expanded_numbers(benchmark::State& state, const base_round& b)
{
    numbers_per_run(state, static_cast<std::int64_t>(b.rounds) * static_cast<std::int64_t>(b.pairs.size()));
}

void BM_baserota_writer(benchmark::State& state)
{
    const base_round b = large_expansion(static_cast<int>(state.range(0)));
    int fd = open("/dev/null", O_WRONLY);
    static output out;
    open_output(out, fd);
    for (auto _ : state) {
        write_expansion(out, b);
        flush_output(out);
    }
    close(fd);
    expanded_numbers(state, b);
}

void BM_baserota_printf(benchmark::State& state)
{
    const base_round b = large_expansion(static_cast<int>(state.range(0)));
    std::FILE* file = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        printf_expansion(file, b);
        std::fflush(file);
    }
    std::fclose(file);
    expanded_numbers(state, b);
}

}  // namespace

BENCHMARK(BM_fullrota_writer)->Arg(large_field)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fullrota_printf)->Arg(large_field)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tworota_writer)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tworota_printf)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_baserota_writer)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_baserota_printf)->Arg(2000)->Unit(benchmark::kMillisecond);
