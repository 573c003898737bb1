// The numbering try on fields of realistic make-up: countries of Zipf-like sizes,
// their pairs spread over the groups. The direct reading of the try
// (bench/direct_numbering.h) runs beside the one the program uses.
//
// The whole run, extensions included, is timed from the command line on the
// two-group field of 200 pairs, which bench/field200.txt holds as text:
//   time build/bin/pairseat < bench/field200.txt
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/direct_numbering.h"
#include "generators/fullrota.h"
#include "pairseat/numbering.h"

namespace {

// Two groups of `size`: stationary pair j at table j meets moving pair
// size + 1 + ((j + r - 2) mod size) in round r, so every pair meets every pair of
// the other group once.
std::string two_group_schedule(int size)
{
    std::string text = std::to_string(size) + "\n" + std::to_string(size) + "\n2\n" +
                       std::to_string(size) + "\n" + std::to_string(size) + "\n";
    for (int r = 1; r <= size; ++r) {
        for (int j = 1; j <= size; ++j)
            text += std::to_string(j) + " " + std::to_string(size + 1 + (j + r - 2) % size) + " ";
        text += "\n";
    }
    return text;
}

std::string round_robin_schedule(int pairs)
{
    static output out;
    open_kept_output(out);
    write_round_robin(out, pairs, round_robin_base(pairs));
    flush_output(out);
    return out.kept;
}

// Country sizes proportional to 1/k, at most 40, adding up to `pairs`.
std::vector<int> zipf_sizes(int pairs, int countries)
{
    double harmonic = 0;
    for (int k = 1; k <= countries; ++k)
        harmonic += 1.0 / k;
    std::vector<int> sizes;
    int total = 0;
    for (int k = 1; k <= countries; ++k) {
        int size = std::clamp(static_cast<int>(std::lround(pairs / (k * harmonic))), 1, 40);
        sizes.push_back(size);
        total += size;
    }
    for (int k = 0; total != pairs; k = (k + 1) % countries) {
        int step = total < pairs ? 1 : -1;
        if (sizes[static_cast<std::size_t>(k)] + step >= 1 &&
            sizes[static_cast<std::size_t>(k)] + step <= 40) {
            sizes[static_cast<std::size_t>(k)] += step;
            total += step;
        }
    }
    return sizes;
}

// The roster lines, the pairs of each country dealt at random over the groups.
std::string roster_text(int pairs, int countries)
{
    std::vector<int> country_of;
    std::vector<int> sizes = zipf_sizes(pairs, countries);
    for (std::size_t c = 0; c < sizes.size(); ++c)
        country_of.insert(country_of.end(), static_cast<std::size_t>(sizes[c]),
                          static_cast<int>(c));
    std::mt19937 shuffle(12345);
    std::shuffle(country_of.begin(), country_of.end(), shuffle);
    std::string text;
    for (int i = 0; i < pairs; ++i)
        text += "Player " + std::to_string(2 * i) + ",Player " + std::to_string(2 * i + 1) + "," +
                std::to_string(1000 + i) + ",Country " +
                std::to_string(country_of[static_cast<std::size_t>(i)]) + "\n";
    return text;
}

struct field {
    schedule sched;
    roster pairs;
};

enum field_kind { two_groups_of_100, two_groups_of_20, one_group_of_40, one_group_of_100 };

std::unique_ptr<field> make_field(field_kind kind)
{
    std::string text;
    switch (kind) {
    case two_groups_of_100: text = two_group_schedule(100) + roster_text(200, 30); break;
    case two_groups_of_20: text = two_group_schedule(20) + roster_text(40, 10); break;
    case one_group_of_40: text = round_robin_schedule(40) + roster_text(40, 10); break;
    case one_group_of_100: text = round_robin_schedule(100) + roster_text(100, 18); break;
    }
    auto f = std::make_unique<field>();
    input in = input_from_text(text);
    read_schedule(in, f->sched);
    read_roster(in, f->sched.info.groupsize, f->pairs);
    return f;
}

// The best score of a short search: the limit that tries of a running search meet.
score limit_after(numbering_state& t, int tries)
{
    score best = numbering_try(t, no_limit);
    for (int i = 1; i < tries; ++i) {
        score made = numbering_try(t, best);
        if (score_beats(made, best))
            best = made;
    }
    return best;
}

void count_tries(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Tries that run to the end: the whole construction.
void BM_try_complete(benchmark::State& state)
{
    auto f = make_field(static_cast<field_kind>(state.range(0)));
    numbering_state t;
    start_numbering(t, f->sched, f->pairs, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(numbering_try(t, no_limit));
    count_tries(state);
}

void BM_try_complete_direct(benchmark::State& state)
{
    auto f = make_field(static_cast<field_kind>(state.range(0)));
    direct_numbering t{&f->sched, &f->pairs, {}, {}, 0};
    seed_random(t.random, 1);
    int round = 0, sum = 0;
    for (auto _ : state) {
        direct_numbering_try(t, round, sum, 1000000);
        benchmark::DoNotOptimize(sum);
    }
    count_tries(state);
}

// Tries as a running search makes them: against the best of 20,000 earlier tries,
// so that most are abandoned early.
constexpr int warm_up_tries = 20000;

void BM_try_in_search(benchmark::State& state)
{
    auto f = make_field(static_cast<field_kind>(state.range(0)));
    numbering_state t;
    start_numbering(t, f->sched, f->pairs, 1);
    const score limit = limit_after(t, warm_up_tries);
    for (auto _ : state)
        benchmark::DoNotOptimize(numbering_try(t, limit));
    count_tries(state);
    state.counters["limit_round"] = static_cast<double>(limit.round);
}

void BM_try_in_search_direct(benchmark::State& state)
{
    auto f = make_field(static_cast<field_kind>(state.range(0)));
    numbering_state warm;
    start_numbering(warm, f->sched, f->pairs, 1);
    const score limit = limit_after(warm, warm_up_tries);
    direct_numbering t{&f->sched, &f->pairs, {}, {}, 0};
    seed_random(t.random, 1);
    int round = 0, sum = 0;
    for (auto _ : state) {
        direct_numbering_try(t, round, sum, static_cast<int>(limit.round));
        benchmark::DoNotOptimize(sum);
    }
    count_tries(state);
    state.counters["limit_round"] = static_cast<double>(limit.round);
}

void fields(benchmark::internal::Benchmark* b)
{
    b->ArgName("field");
    for (field_kind kind : {two_groups_of_100, two_groups_of_20, one_group_of_40, one_group_of_100})
        b->Arg(kind);
}

}  // namespace

BENCHMARK(BM_try_complete)->Apply(fields)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_try_complete_direct)->Apply(fields)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_try_in_search)->Apply(fields)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_try_in_search_direct)->Apply(fields)->Unit(benchmark::kMicrosecond);
