// Writing schedules: the suite's writer against printf on the same numbers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/writer_timing.h"
#include "generators/baserota.h"
#include "generators/fullrota.h"
#include "generators/tworota.h"

namespace {

// Times three kinds of schedule, a round robin, two groups and an expanded base round, each
// through the suite's writer and through printf. Every benchmark prepares its input first and
// hands a single write to time_writer or time_printf, which turn the count of pair numbers into a
// rate. Both sides of a comparison use the same count, so the printf versions have to produce the
// same schedule as the writers they stand beside.
constexpr int large_field = 4000;

// Times write(out) into the suite's writer; numbers is how many pair numbers one
// schedule holds.
template <typename Write>
void time_writer(benchmark::State& state, std::int64_t numbers, Write write)
{
    time_writes(state, write);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * numbers);
}

// Times write(file) with printf on /dev/null, for the same schedule.
template <typename Write>
void time_printf(benchmark::State& state, std::int64_t numbers, Write write)
{
    std::FILE* file = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        // The flush belongs to the timed work: without it, text left in the stdio buffer would be
        // written during a later iteration or at fclose.
        write(file);
        std::fflush(file);
    }
    std::fclose(file);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * numbers);
}

// The round robin of write_round_robin, written number by number with printf("%d ").
void printf_round_robin(std::FILE* file, int pairs, const std::vector<int>& base)
{
    std::fprintf(file, "%d\n%d\n%d\n%d\n", pairs - 1, pairs / 2, 1, pairs);
    const int rotating = pairs - 1;
    for (int r = 1; r <= rotating; ++r) {
        for (int x : base) {
            int v = x;
            // The highest number stays in place and the others advance by one each round. One
            // subtraction is enough to wrap, as v is at most twice rotating minus 1: with 6 pairs,
            // x = 4 in round 3 becomes 6, which wraps to 1.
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

std::int64_t round_robin_numbers(int pairs)
{
    // Each round lists every pair once; the four header numbers are not counted. Widening before
    // the product keeps it in 64 bits; 4000 pairs give 15,996,000.
    return static_cast<std::int64_t>(pairs) * (pairs - 1);
}

void BM_fullrota_writer(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    const std::vector<int> base = round_robin_base(pairs);
    time_writer(state, round_robin_numbers(pairs),
                [&](output& out) { write_round_robin(out, pairs, base); });
}

void BM_fullrota_printf(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    const std::vector<int> base = round_robin_base(pairs);
    time_printf(state, round_robin_numbers(pairs),
                [&](std::FILE* file) { printf_round_robin(file, pairs, base); });
}

// The schedule of write_two_groups, written with printf.
void printf_two_groups(std::FILE* file, int n)
{
    const int rounds = n % 2 == 0 ? n - 1 : n;
    // For an even n the moving group shifts one extra place from round n / 2 + 1 on; for an odd n
    // the value lies past the last round, so no shift happens.
    const int skip_round = n % 2 == 0 ? n / 2 + 1 : n + 1;
    std::fprintf(file, "%d\n%d\n%d\n%d\n%d\n", rounds, n, 2, n, n);
    for (int i = 1; i <= rounds; ++i) {
        // With n = 4, number 1 meets 5, 8 and then 6, the shift in round 3 passing over 7. The sum
        // before the remainder stays at least 1, so the result falls within n + 1 to 2n.
        const int shift = i >= skip_round ? 1 : 0;
        for (int j = 1; j <= n; ++j)
            std::fprintf(file, "%d %d ", j, n + 1 + (n - i + j - shift) % n);
        std::fputc('\n', file);
    }
}

std::int64_t two_group_numbers(int n)
{
    return static_cast<std::int64_t>(n % 2 == 0 ? n - 1 : n) * 2 * n;
}

void BM_tworota_writer(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    time_writer(state, two_group_numbers(n), [n](output& out) { write_two_groups(out, n); });
}

void BM_tworota_printf(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    time_printf(state, two_group_numbers(n), [n](std::FILE* file) { printf_two_groups(file, n); });
}

// A large expansion: the round-robin base round of 1000 pairs, 500 tables of which
// 999 pair numbers rotate, over more rounds than there are rotating pairs.
base_round large_expansion(int rounds)
{
    base_round b;
    // The fields must agree: 500 meetings seat 1000 pairs, which are the 999 rotating and the one
    // fixed.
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
        // Counting from zero lets the remainder wrap any number of times, which 2000 rounds over
        // 999 rotating numbers need: x = 999 becomes 1 at r = 1, and again at r = 1000.
        for (int x : b.pairs)
            std::fprintf(file, "%d ", x <= b.rotating ? (x - 1 + r) % b.rotating + 1 : x);
        std::fputc('\n', file);
    }
}

std::int64_t expanded_numbers(const base_round& b)
{
    return static_cast<std::int64_t>(b.rounds) * static_cast<std::int64_t>(b.pairs.size());
}

void BM_baserota_writer(benchmark::State& state)
{
    const base_round b = large_expansion(static_cast<int>(state.range(0)));
    time_writer(state, expanded_numbers(b), [&b](output& out) { write_expansion(out, b); });
}

void BM_baserota_printf(benchmark::State& state)
{
    const base_round b = large_expansion(static_cast<int>(state.range(0)));
    time_printf(state, expanded_numbers(b), [&b](std::FILE* file) { printf_expansion(file, b); });
}

}  // namespace

// The argument means pairs for fullrota, pairs per group for tworota and rounds for baserota.
BENCHMARK(BM_fullrota_writer)->Arg(large_field)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fullrota_printf)->Arg(large_field)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tworota_writer)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tworota_printf)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_baserota_writer)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_baserota_printf)->Arg(2000)->Unit(benchmark::kMillisecond);
