// The pass along the tables and the bound of the windows alone, on two groups of
// 100: the whole pass where it proves a cap, the pass over blocks with a wide
// beam, and the bound's steps of its multipliers, each in one thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pairopt/two_groups/table_pass.h"
#include "pairopt/two_groups/window_bound.h"
#include "tests/fields.h"

namespace {

// Countries as stationary and moving pairs, the numbers left to one-pair countries.
struct movement_field {
    const char* name;
    std::vector<std::vector<int>> countries;
};

// 20 countries of 10, half of them 6 + 4 and half 4 + 6.
movement_field even_field()
{
    movement_field f{"two100_20x10", {}};
    for (int i = 0; i < 10; ++i) {
        f.countries.push_back({6, 4});
        f.countries.push_back({4, 6});
    }
    return f;
}

// 12 countries of 1 to 45 pairs: the largest one's window spans nearly half the tables.
movement_field skewed_field()
{
    return {"two100_skewed",
            {{22, 23},
             {18, 17},
             {15, 15},
             {12, 13},
             {10, 10},
             {8, 7},
             {5, 5},
             {4, 4},
             {2, 3},
             {2, 2},
             {1, 1},
             {1, 0}}};
}

struct movement {
    schedule sched;
    numbering_problem problem;
    table_rotation tables;
};

void read_movement(const movement_field& f, movement& m)
{
    read_schedule_text(two_group_text(100), m.sched);
    m.problem = make_problem(m.sched, f.countries);
    m.tables = find_table_rotation(m.problem);
}

void BM_pass_cap(benchmark::State& state, const movement_field& f, int cap, pass_limits limits)
{
    movement m;
    read_movement(f, m);
    pass_answer a;
    for (auto _ : state) {
        search_clock clock = real_clock(600);
        a = pass_cap(m.problem, m.tables, cap, most_sum(m.problem, cap) + 1, limits, clock);
    }
    state.counters["verdict"] = static_cast<double>(a.verdict);
    state.counters["sum"] = static_cast<double>(a.least_sum);
}

void BM_window_bound(benchmark::State& state, const movement_field& f, int cap, int steps)
{
    movement m;
    read_movement(f, m);
    std::int64_t bound = 0;
    for (auto _ : state) {
        search_clock clock = real_clock(600);
        const window_limits limits{steps, std::size_t{256} << 20, 1};
        bound = window_bound(m.problem, m.tables, cap, most_sum(m.problem, cap), limits, clock);
    }
    state.counters["bound"] = static_cast<double>(bound);
}

const bool registered = [] {
    static const movement_field even = even_field();
    static const movement_field skewed = skewed_field();
    const auto pass = [](const std::string& name, const movement_field& f, int cap,
                         pass_limits limits) {
        benchmark::RegisterBenchmark(
            ("BM_pass_cap/" + name + "/" + f.name + "/" + std::to_string(cap)).c_str(),
            [&f, cap, limits](benchmark::State& s) { BM_pass_cap(s, f, cap, limits); })
            ->Unit(benchmark::kMillisecond);
    };
    pass("whole", even, 11, {1500000, 1});
    pass("whole", even, 10, {1500000, 1});
    pass("blocks", skewed, 44, {1500000, 1, pass_shapes::blocks, 4096});
    pass("blocks", even, 20, {1500000, 1, pass_shapes::blocks, 4096});
    const auto bound = [](const movement_field& f, int cap, int steps) {
        benchmark::RegisterBenchmark(
            ("BM_window_bound/" + std::string(f.name) + "/" + std::to_string(cap) + "/" +
             std::to_string(steps))
                .c_str(),
            [&f, cap, steps](benchmark::State& s) { BM_window_bound(s, f, cap, steps); })
            ->Unit(benchmark::kMillisecond);
    };
    bound(skewed, 44, 100);
    bound(even, 20, 1000);
    return true;
}();

}  // namespace
