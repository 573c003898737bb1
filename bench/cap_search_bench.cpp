// One round cap of the exact search alone, on the fields of a congress: its sets
// prepared and priced as the solver does, then the search under it, to find a
// numbering (stopping at the first), to prove that none exists, or to prove the
// lowest sum. A search that runs past its seconds ends there; the counters say
// whether it finished and how many nodes it took.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/cap_search.h"
#include "pairopt/cap/symmetry.h"
#include "pairopt/core/rotation.h"
#include "pairopt/heuristics/hunt.h"
#include "tests/pairopt_fields.h"

namespace {

struct cap_field {
    schedule sched;
    numbering_problem problem;
    std::vector<int> least;  // per class: its least round
};

// A round robin of countries of equal size.
std::unique_ptr<cap_field> round_robin_field(int countries, int size)
{
    auto f = std::make_unique<cap_field>();
    read_schedule_text(round_robin_text(countries * size), f->sched);
    f->problem = make_problem(f->sched, std::vector<std::vector<int>>(at(countries), {size}));
    return f;
}

// Two groups of `size`, country c of total[c] pairs with first[c] of them in the
// stationary group: the split that bench/make-field deals from its seed.
std::unique_ptr<cap_field> two_group_field(int size, const std::vector<int>& total,
                                           const std::vector<int>& first)
{
    auto f = std::make_unique<cap_field>();
    read_schedule_text(two_group_text(size), f->sched);
    std::vector<std::vector<int>> countries;
    for (std::size_t c = 0; c < first.size(); ++c)
        countries.push_back({first[c], total[c] - first[c]});
    f->problem = make_problem(f->sched, countries);
    return f;
}

// make-field 1102 2 20x10: twenty countries of ten.
std::unique_ptr<cap_field> g2_10()
{
    return two_group_field(100, std::vector<int>(20, 10),
                           {4, 7, 6, 3, 5, 7, 8, 3, 7, 4, 6, 3, 4, 1, 5, 7, 6, 3, 7, 4});
}

// make-field 1101 2 8x17,4x16: eight countries of 17 and four of 16.
std::unique_ptr<cap_field> g2_17()
{
    return two_group_field(100, {17, 17, 17, 17, 17, 17, 17, 17, 16, 16, 16, 16},
                           {10, 7, 11, 13, 5, 5, 11, 7, 5, 7, 10, 9});
}

void find_least(cap_field& f)
{
    search_clock clock = real_clock(1e9);
    f.least = least_rounds(f.problem, meeting_rounds(f.problem), clock);
}

// Swaps that a hunt may weigh: about a second's worth.
constexpr std::int64_t hunt_trials = 200000000;

// What a search of one cap is asked: a first numbering, hunted for before the
// walk; that there is none, by the walk alone; or the lowest sum.
enum class cap_goal { find, prove_empty, least_sum };

cap_search_options options_of(const cap_field& f, const cap_sets& cs)
{
    cap_search_options options;
    options.best_sum = most_sum(f.problem, cs.cap) + 1;
    options.stop_at_first = true;
    if (rotation_keeps_meetings(f.problem)) {
        const auto [c, g] = symmetry_breaker(f.problem, cs);
        if (c >= 0) {
            options.forced_class = c;
            options.forced_number = f.problem.groups[at(g)].first;
        }
    }
    return options;
}

struct cap_run {
    cap_result result;
    double ready_seconds = 0;  // to prepare and price the sets
    double sets = 0;           // held for all classes
};

// The hunt from the numbers dealt in order, before the search for a first
// numbering: true when it found one, which `run` then holds.
bool hunted(const cap_field& f, int cap, cap_goal goal, search_clock& clock, cap_run& run)
{
    if (goal == cap_goal::prove_empty)
        return false;
    owner_table owner = fill_in_order(f.problem);
    if (!hunt_within_cap(f.problem, owner, cap, hunt_trials, static_cast<std::uint64_t>(cap),
                         clock))
        return false;
    run.result.found = run.result.stopped = true;
    run.result.best_sum = numbering_score(f.problem, owner).sum;
    run.result.best = owner;
    return true;
}

// Prepares, prices and searches one cap, within `seconds`, after a hunt unless
// the cap is to be proven empty; for the lowest sum, priced again against the
// first numbering found and searched below it.
cap_run solve_one_cap(const cap_field& f, int cap, cap_goal goal, double seconds)
{
    search_clock clock = real_clock(seconds);
    const search_limits limits;
    cap_sets cs;
    cap_run run;
    if (prepare_cap(cs, f.problem, cap, f.least, limits, clock) != cap_fit::fits)
        return run;
    cs = price_cap(std::move(cs), most_sum(f.problem, cap), limits.quick_prices, clock);
    run.ready_seconds = elapsed_seconds(clock);
    for (const class_sets& k : cs.sets)
        run.sets += static_cast<double>(k.cost.size());
    cap_search_options options = options_of(f, cs);
    if (!hunted(f, cap, goal, clock, run)) {
        if (goal != cap_goal::prove_empty && time_is_up(clock)) {
            run.result.timed_out = true;
            return run;
        }
        run.result = search_cap(cs, options, clock);
    }
    const cap_result found = run.result;
    if (goal != cap_goal::least_sum || !found.found || found.timed_out)
        return run;
    cs = price_cap(std::move(cs), found.best_sum, limits.thorough_prices, clock);
    options.best_sum = found.best_sum;
    options.stop_at_first = false;
    run.result = search_cap(cs, options, clock);
    run.result.nodes += found.nodes;
    if (!run.result.found)
        run.result.best_sum = found.best_sum;
    return run;
}

void BM_cap(benchmark::State& state, std::unique_ptr<cap_field> (*make)(), int cap, cap_goal goal,
            double seconds)
{
    auto f = make();
    find_least(*f);
    cap_run run;
    for (auto _ : state)
        run = solve_one_cap(*f, cap, goal, seconds);
    const cap_result& r = run.result;
    state.counters["ready_s"] = run.ready_seconds;
    state.counters["sets"] = run.sets;
    state.counters["finished"] = r.timed_out ? 0 : 1;
    state.counters["found"] = r.found ? 1 : 0;
    state.counters["sum"] = r.found ? static_cast<double>(r.best_sum) : 0;
    state.counters["nodes"] = static_cast<double>(r.nodes);
}

// The hunt by swaps for a numbering within the cap, from the numbers dealt in
// order, within `seconds`.
void BM_hunt(benchmark::State& state, std::unique_ptr<cap_field> (*make)(), int cap, double seconds)
{
    auto f = make();
    bool found = false;
    double taken = 0;
    owner_table owner;
    for (auto _ : state) {
        search_clock clock = real_clock(seconds);
        owner = fill_in_order(f->problem);
        found = hunt_within_cap(f->problem, owner, cap, hunt_trials, 1, clock);
        taken = elapsed_seconds(clock);
    }
    state.counters["found"] = found ? 1 : 0;
    state.counters["seconds"] = taken;
    state.counters["round"] = static_cast<double>(numbering_score(f->problem, owner).round);
}

std::unique_ptr<cap_field> rr80() { return round_robin_field(16, 5); }
std::unique_ptr<cap_field> rr64() { return round_robin_field(8, 8); }

// The seconds after which a search gives up.
constexpr double give_up_seconds = 3;

// Caps first..last of a field, each asked one thing; the hunt alone for `hunt`.
struct cap_case {
    const char* name;
    std::unique_ptr<cap_field> (*make)();
    int first, last;
    cap_goal goal;
    bool hunt = false;
};

const std::vector<cap_case>& cap_cases()
{
    static const std::vector<cap_case> cases = {
        {"rr80_find", rr80, 49, 49, cap_goal::find},
        {"rr80_empty", rr80, 48, 48, cap_goal::prove_empty},
        {"rr64_find", rr64, 45, 50, cap_goal::find},
        {"rr64_empty", rr64, 37, 44, cap_goal::prove_empty},
        {"g2_10_sum", g2_10, 10, 16, cap_goal::least_sum},
        {"g2_17_sum", g2_17, 17, 17, cap_goal::least_sum},
        {"rr80", rr80, 47, 49, cap_goal::find, true},
        {"rr64", rr64, 44, 50, cap_goal::find, true},
        {"g2_10", g2_10, 10, 16, cap_goal::find, true},
        {"g2_17", g2_17, 17, 20, cap_goal::find, true},
    };
    return cases;
}

const bool registered = [] {
    for (const cap_case& c : cap_cases())
        for (int cap = c.first; cap <= c.last; ++cap)
            benchmark::RegisterBenchmark(
                (std::string(c.hunt ? "BM_hunt/" : "BM_cap/") + c.name + "_" + std::to_string(cap))
                    .c_str(),
                [&c, cap](benchmark::State& state) {
                    if (c.hunt)
                        BM_hunt(state, c.make, cap, give_up_seconds);
                    else
                        BM_cap(state, c.make, cap, c.goal, give_up_seconds);
                })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
