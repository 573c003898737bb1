// Writing the round lists of the largest field, the round robin of 2,500 pairs
// (2,499 rounds of 1,250 tables), against copying the same bytes as cat does:
// read from a file in 128 KiB blocks, written to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/writer_timing.h"
#include "pairsheet/render.h"
#include "pairsheet/text_sheets.h"
#include "tests/schedule_texts.h"

namespace {

constexpr int largest_field = 2500;
constexpr std::size_t cat_block = std::size_t{128} * 1024;

// The round robin followed by a numbered roster of 50 countries, names as long
// as a director's.
std::string field_text(int pairs)
{
    std::string text = round_robin_text(pairs);
    for (int k = 1; k <= pairs; ++k)
        text += "Firstname Player" + std::to_string(k) + ",Secondname Partner" + std::to_string(k) +
                "," + std::to_string(k) + ",Country " + std::to_string(k % 50) + "\n";
    return text;
}

const sheet& largest_sheet()
{
    static const sheet s = [] {
        input in = input_from_text(field_text(largest_field));
        return read_sheet(in);
    }();
    return s;
}

void BM_pairsheet_round_lists(benchmark::State& state)
{
    const sheet& s = largest_sheet();
    time_writes(state, [&s](output& out) { write_round_lists(out, s); });
    sheet_options o;
    o.rounds = true;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(render_sheets_text(s, o).size()));
}

// cat of the round lists: the same bytes, from a file, through a 128 KiB block.
void BM_cat_of_round_lists(benchmark::State& state)
{
    sheet_options o;
    o.rounds = true;
    const std::string bytes = render_sheets_text(largest_sheet(), o);
    char path[] = "/tmp/pairsheet-bench-XXXXXX";
    int file = mkstemp(path);
    if (file < 0 || write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        state.SkipWithError("cannot write the round lists to a file");
        return;
    }
    int sink = open("/dev/null", O_WRONLY);
    auto block = std::make_unique<char[]>(cat_block);
    for (auto _ : state) {
        lseek(file, 0, SEEK_SET);
        for (ssize_t got; (got = read(file, block.get(), cat_block)) > 0;)
            benchmark::DoNotOptimize(write(sink, block.get(), static_cast<std::size_t>(got)));
    }
    close(sink);
    close(file);
    unlink(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(BM_pairsheet_round_lists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cat_of_round_lists)->Unit(benchmark::kMillisecond);
