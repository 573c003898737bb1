// The exact numbering program on generated fields of the sizes that tournaments
// have: the time to prove the best numbering and the score it proves, against the
// score of pairseat's greedy search on the same input in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/progress.h"
#include "pairopt/core/fixed.h"
#include "pairopt/driver/solver.h"
#include "pairopt/heuristics/local_search.h"
#include "pairopt/levelled_numbering.h"
#include "pairopt/optimal_numbering.h"
#include "pairopt/roster_problem.h"
#include "pairseat/numbering.h"
#include "pairseat/roster.h"
#include "pairseat/search.h"
#include "tests/fields.h"
#include "tests/fixed_fields.h"
#include "tests/random_draws.h"

namespace {

struct bench_field {
    const char* name;
    bool two_groups;             // a stationary and a moving group of `size` pairs each
    int size;                    // pairs of the round robin, or of each group
    std::vector<int> countries;  // pairs per country; the numbers left are one-pair countries
    unsigned seed;               // spreads the countries over the groups
};

const std::vector<bench_field>& bench_fields()
{
    static const std::vector<bench_field> fields = {
        {"rr20_4x5", false, 20, {5, 5, 5, 5}, 1},
        {"rr24_8x3", false, 24, {3, 3, 3, 3, 3, 3, 3, 3}, 1},
        {"rr30_10_6_4_3_singles", false, 30, {10, 6, 4, 3}, 1},
        {"rr30_3x10", false, 30, {10, 10, 10}, 1},
        {"rr32_4x8", false, 32, {8, 8, 8, 8}, 1},
        {"rr36_6x6", false, 36, {6, 6, 6, 6, 6, 6}, 1},
        {"rr40_13x3_single", false, 40, std::vector<int>(13, 3), 1},
        {"rr40_10x4", false, 40, std::vector<int>(10, 4), 1},
        {"rr40_6x5_singles", false, 40, {5, 5, 5, 5, 5, 5}, 1},
        {"rr40_8x5", false, 40, std::vector<int>(8, 5), 1},
        {"rr40_5x8", false, 40, std::vector<int>(5, 8), 1},
        {"rr40_3x10_singles", false, 40, {10, 10, 10}, 1},
        {"rr40_4x10", false, 40, {10, 10, 10, 10}, 1},
        {"two20_3_to_10_singles", true, 20, {10, 8, 6, 5, 4, 3}, 1},
        {"two20_8x5", true, 20, std::vector<int>(8, 5), 1},
        {"two20_4x10", true, 20, {10, 10, 10, 10}, 1},
        {"two20_5x6_singles", true, 20, std::vector<int>(5, 6), 1},
        {"two30_12x5", true, 30, std::vector<int>(12, 5), 1},
        {"two30_15_to_4", true, 30, {15, 12, 10, 8, 6, 5, 4}, 1},
        {"two40_16x5", true, 40, std::vector<int>(16, 5), 1},
        {"two40_10x4_singles", true, 40, std::vector<int>(10, 4), 2},
    };
    return fields;
}

// The field as pairopt and pairseat read it: the schedule, then the roster.
std::string field_text(const bench_field& f)
{
    const std::vector<int> groups =
        f.two_groups ? std::vector<int>{f.size, f.size} : std::vector<int>{f.size};
    std::mt19937 rng(f.seed);
    return (f.two_groups ? two_group_text(f.size) : round_robin_text(f.size)) +
           roster_text(groups, f.countries, rng);
}

struct text_field {
    schedule sched;
    roster pairs;
};

// The schedule and the roster of a field's text, as the programs read them.
std::unique_ptr<text_field> read_field_text(const std::string& text)
{
    auto f = std::make_unique<text_field>();
    input in = input_from_text(text);
    read_schedule(in, f->sched);
    read_roster(in, f->sched.info.groupsize, f->pairs);
    return f;
}

// pairseat's randomized greedy search on the same field, its starting budget of
// ten times the square of the pairs (the extensions for late improvements, which
// can run for a quarter of an hour, left out).
score pairseat_score(const std::string& text, std::uint64_t seed)
{
    auto f = read_field_text(text);
    numbering_state tries;
    start_numbering(tries, f->sched, f->pairs, seed);
    score best = no_limit;
    for (std::int64_t t = 0; t < initial_budget(f->pairs.totalpairs); ++t) {
        const score made = numbering_try(tries, best);
        if (score_beats(made, best))
            best = made;
    }
    return best;
}

// A status line as at a terminal, drawn into /dev/null: what the redraws cost.
struct drawn_status {
    progress_line line;
    search_status status;
};

void draw_status(drawn_status& d, search_clock& clock, report_stream& report, int fd)
{
    open_progress(d.line, fd);
    d.line.on = true;
    d.status.phase = "greedy start";
    watch_status(clock, d.line, d.status);
    report.progress = &d.line;
}

// The counters of a run: whether it was proven, its score, its bound and its time.
void count_result(benchmark::State& state, const solver_result& result, double seconds)
{
    state.counters["optimal"] = result.optimal ? 1 : 0;
    state.counters["round"] = static_cast<double>(result.best_score.round);
    state.counters["sum"] = static_cast<double>(result.best_score.sum);
    state.counters["bound_round"] = static_cast<double>(result.bound.round);
    state.counters["bound_sum"] = static_cast<double>(result.bound.sum);
    state.counters["seconds"] = seconds;
}

// The time pairopt takes, from reading to the proof (or its 60 seconds) and the
// tie rule after it, and the score it proves; beside it, the score of pairseat's
// search on the same input. With `status`, the status line of a terminal is
// drawn all along; `jobs` is pairopt's --jobs.
void BM_pairopt_prove(benchmark::State& state, const bench_field& f, bool status, int jobs)
{
    const std::string text = field_text(f);
    solver_result result;
    double seconds = 0;
    const int null_fd = ::open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        search_clock clock = real_clock(60);
        auto read = read_field_text(text);
        report_stream report;
        drawn_status drawn;
        if (status)
            draw_status(drawn, clock, report, null_fd);
        search_limits limits;
        limits.jobs = jobs;
        result = optimal_numbering(read->sched, read->pairs, clock, report, limits);
        seconds = elapsed_seconds(clock);
    }
    ::close(null_fd);
    const auto start = std::chrono::steady_clock::now();
    const score greedy = pairseat_score(text, f.seed);
    const std::chrono::duration<double> greedy_seconds = std::chrono::steady_clock::now() - start;
    count_result(state, result, seconds);
    // What the tie rule adds after the proof, before the numbering is written.
    state.counters["after_proof"] = result.optimal ? seconds - result.proof_seconds : 0;
    state.counters["pairseat_round"] = static_cast<double>(greedy.round);
    state.counters["pairseat_sum"] = static_cast<double>(greedy.sum);
    state.counters["pairseat_seconds"] = greedy_seconds.count();
    if (score_beats(greedy, result.best_score))
        state.SkipWithError("pairseat's search beat pairopt");
}

// How many pairs a run pins: a share of them in percent (rounded up), or a count.
struct pin_share {
    const char* name;
    int percent;
    int count;
};

constexpr pin_share pin_shares[] = {{"0%", 0, 0}, {"2%", 2, 0}, {"10%", 10, 0}, {"2pins", 0, 2}};

// The field with pairs pinned where a numbering drawn from a fixed seed puts them
// (so that the pins can be met), from the first greedy try: the time to the proof
// under the pins, and the score proven, in one job. The share 0 is the same start
// without pins, for the ratios side by side.
void BM_pairopt_pinned(benchmark::State& state, const bench_field& f, const pin_share& share)
{
    const std::string text = field_text(f);
    solver_result result;
    double seconds = 0;
    int pins = 0;
    for (auto _ : state) {
        search_clock clock = real_clock(60);
        auto read = read_field_text(text);
        numbering_state tries;
        start_numbering(tries, read->sched, read->pairs, 1);
        numbering_try(tries, no_limit);
        save_numbering(read->pairs);
        roster_problem rp;
        make_roster_problem(rp, read->sched, read->pairs);
        random_generator rng = seeded_generator(25);
        pins = share.count + (rp.problem.npairs * share.percent + 99) / 100;
        fixed_numbers fixed;
        fixed.pinned = draw_pins(rp.problem, random_numbering(rp.problem, rng), pins, rng);
        const numbering_problem p = with_fixed(rp.problem, fixed);
        report_stream report;
        result =
            solve_numbering(p, owners_of_best(rp, read->pairs), clock, report, search_limits{});
        seconds = elapsed_seconds(clock);
        if (!honours_fixed(p, result.best))
            state.SkipWithError("the numbering breaks a pin");
    }
    state.counters["pins"] = pins;
    count_result(state, result, seconds);
}

// The runs of every field: alone in one job, with the status line, and in 8 jobs.
struct prove_run {
    const char* name;
    bool status;
    int jobs;
};

constexpr prove_run prove_runs[] = {{"BM_pairopt_prove/", false, 1},
                                    {"BM_pairopt_status/", true, 1},
                                    {"BM_pairopt_jobs8/", false, 8}};

// The fields of the race on which the local search matters most: the round
// robin of 2,500 pairs in 50 countries of 50, two groups of 100 in 20 countries
// of 10.
struct local_field {
    const char* name;
    bool two_groups;
    int size;
    std::vector<int> countries;
};

const std::vector<local_field>& local_fields()
{
    static const std::vector<local_field> fields = {
        {"rr2500_50x50", false, 2500, std::vector<int>(50, 50)},
        {"two100_20x10", true, 100, std::vector<int>(20, 10)},
    };
    return fields;
}

// The descent alone, swaps and deals in turn until neither lowers the score: the
// local search before the walk against caps (since then without the deals of two
// large countries), kept beside it for comparison.
void descend_alone(const numbering_problem& p, owner_table& owner, search_clock& clock)
{
    local_walk walk;
    while (!time_is_up(clock)) {
        swap_pairs(p, owner, walk, clock);
        walk.next_pair = walk.unimproved = 0;
        walk.dealt = false;
        walk.numbers.clear();
        deal_pairs(p, owner, walk, clock);
        if (!walk.dealt)
            break;
        walk.next_swap = walk.unswapped = 0;
    }
}

// The score that the local search reaches within `seconds` from the first greedy
// try, by the walk (`walk`) or by the descent alone: their ratio of rounds and
// sums side by side in one run.
void BM_pairopt_local(benchmark::State& state, const local_field& f, bool walk, double seconds)
{
    const std::vector<int> groups =
        f.two_groups ? std::vector<int>{f.size, f.size} : std::vector<int>{f.size};
    std::mt19937 rng(1);
    auto read = read_field_text((f.two_groups ? two_group_text(f.size) : round_robin_text(f.size)) +
                                roster_text(groups, f.countries, rng));
    numbering_state tries;
    start_numbering(tries, read->sched, read->pairs, 1);
    const score greedy = numbering_try(tries, no_limit);
    save_numbering(read->pairs);
    roster_problem rp;
    make_roster_problem(rp, read->sched, read->pairs);
    score reached;
    for (auto _ : state) {
        owner_table owner = owners_of_best(rp, read->pairs);
        search_clock clock = real_clock(seconds);
        if (walk)
            improve_numbering(rp.problem, owner, clock);
        else
            descend_alone(rp.problem, owner, clock);
        reached = numbering_score(rp.problem, owner);
    }
    state.counters["greedy_round"] = static_cast<double>(greedy.round);
    state.counters["round"] = static_cast<double>(reached.round);
    state.counters["sum"] = static_cast<double>(reached.sum);
}

// The club of each of a country's `size` pairs, clubs of 2 to 4 pairs: their
// number drawn, each club two pairs and the rest handed one at a time to a club
// drawn among those below four, then dealt over the pairs by a shuffle.
std::vector<int> club_places(int size, random_generator& rng)
{
    const int fewest = (size + 3) / 4, most = size / 2;
    const int clubs = fewest + draw_below(rng, most - fewest + 1);
    std::vector<int> members(static_cast<std::size_t>(clubs), 2);
    for (int left = size - 2 * clubs; left > 0; --left) {
        std::size_t c = 0;
        do
            c = static_cast<std::size_t>(draw_below(rng, clubs));
        while (members[c] == 4);
        ++members[c];
    }
    std::vector<int> places;
    for (int c = 0; c < clubs; ++c)
        places.insert(places.end(), static_cast<std::size_t>(members[static_cast<std::size_t>(c)]),
                      c);
    shuffle_entries(places, rng);
    return places;
}

// The field's text with clubs inside every country of two pairs or more, each
// pair's club a tag after its country ("club=C3.1"); a one-pair country has none.
// The draws are the suite's own, the same on every machine, country by country in
// the order of their first lines.
std::string with_clubs(const std::string& text, std::uint64_t seed)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> countries;
    std::unordered_map<std::string, std::vector<std::size_t>> members;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(',') == std::string::npos)
            continue;  // a line of the schedule
        const std::string country = lines[i].substr(lines[i].rfind(',') + 1);
        if (members[country].empty())
            countries.push_back(country);
        members[country].push_back(i);
    }
    random_generator rng = seeded_generator(seed);
    for (const std::string& country : countries) {
        const std::vector<std::size_t>& of = members[country];
        if (of.size() < 2)
            continue;
        const std::vector<int> clubs = club_places(static_cast<int>(of.size()), rng);
        for (std::size_t k = 0; k < of.size(); ++k)
            lines[of[k]] += ",club=" + country + "." + std::to_string(clubs[k]);
    }
    std::string out;
    for (const std::string& line : lines)
        out.append(line).append("\n");
    return out;
}

// The quality fields with clubs, through the search at the levels country and
// club within `limit` seconds in one job: the time to the proof (or the limit),
// both levels' best scores and bounds, and how many levels are proven.
void BM_levelled(benchmark::State& state, const bench_field& f, double limit)
{
    const std::string text = with_clubs(field_text(f), f.seed);
    const std::vector<std::string> levels = {"country", "club"};
    levelled_result result;
    double seconds = 0;
    for (auto _ : state) {
        search_clock clock = real_clock(limit);
        auto read = read_field_text(text);
        report_stream report;
        result = levelled_numbering(read->sched, read->pairs, levels, clock, report);
        seconds = elapsed_seconds(clock);
    }
    state.counters["optimal"] = result.optimal ? 1 : 0;
    state.counters["proven"] = result.proven;
    state.counters["seconds"] = seconds;
    const char* names[] = {"country", "club"};
    for (std::size_t l = 0; l < result.best.size() && l < 2; ++l) {
        const std::string name = names[l];
        state.counters[name + "_round"] = static_cast<double>(result.best[l].round);
        state.counters[name + "_sum"] = static_cast<double>(result.best[l].sum);
        state.counters[name + "_bound_round"] = static_cast<double>(result.bound[l].round);
        state.counters[name + "_bound_sum"] = static_cast<double>(result.bound[l].sum);
    }
}

const bool registered_local = [] {
    for (const local_field& f : local_fields())
        for (const double seconds : {1.0, 3.0})
            for (const bool walk : {false, true})
                benchmark::RegisterBenchmark((std::string("BM_pairopt_local/") + f.name + "/" +
                                              (walk ? "walk" : "descent") + "/" +
                                              std::to_string(static_cast<int>(seconds)) + "s")
                                                 .c_str(),
                                             [&f, walk, seconds](benchmark::State& state) {
                                                 BM_pairopt_local(state, f, walk, seconds);
                                             })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
    return true;
}();

const bool registered_pinned = [] {
    for (const bench_field& f : bench_fields())
        for (const pin_share& share : pin_shares)
            benchmark::RegisterBenchmark(
                (std::string("BM_pairopt_pinned/") + f.name + "/" + share.name).c_str(),
                [&f, &share](benchmark::State& state) { BM_pairopt_pinned(state, f, share); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

// The fields of the levels that `make bench` runs: three proven within a second,
// two within a few seconds by the nested search. The others, BM_levelled_more,
// take up to a minute each, rr40_4x10 the longest (its three limits): `make bench
// BENCH_ARGS=--benchmark_filter=BM_levelled` runs all of the levels' cases, and
// BENCH_ARGS= everything.
bool levelled_by_default(const bench_field& f)
{
    for (const char* name :
         {"rr24_8x3", "rr40_13x3_single", "rr40_10x4", "two20_4x10", "two40_10x4_singles"})
        if (std::string(name) == f.name)
            return true;
    return false;
}

const bool registered_levelled = [] {
    for (const int limit : {1, 10, 60})
        for (const bench_field& f : bench_fields())
            benchmark::RegisterBenchmark(
                (std::string(levelled_by_default(f) ? "BM_levelled/" : "BM_levelled_more/") +
                 f.name + "/" + std::to_string(limit) + "s")
                    .c_str(),
                [&f, limit](benchmark::State& state) { BM_levelled(state, f, limit); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

const bool registered = [] {
    for (const prove_run& run : prove_runs)
        for (const bench_field& f : bench_fields())
            benchmark::RegisterBenchmark((std::string(run.name) + f.name).c_str(),
                                         [&f, run](benchmark::State& state) {
                                             BM_pairopt_prove(state, f, run.status, run.jobs);
                                         })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
