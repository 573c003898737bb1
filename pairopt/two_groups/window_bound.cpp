// The bound of the windows: the options of every country priced by a multiplier
// per cut and group, each country taking its cheapest alone, and the steps of
// the multipliers towards the best bound; the scratch of a step is sized once.
#include "pairopt/two_groups/window_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "pairopt/core/job_pool.h"
#include "pairopt/two_groups/window_options.h"

namespace {

// The class of the largest countries with pairs in both groups: one of them
// opens, its window at place 0, as every numbering turned round has one;
// nullptr when no country can meet a compatriot.
const country_class* opening_window_class(const numbering_problem& p)
{
    const country_class* opening = nullptr;
    for (const country_class& k : p.classes)
        if (k.need[0] > 0 && k.need[1] > 0 && (opening == nullptr || k.size > opening->size))
            opening = &k;
    return opening;
}

// The options of a set in runs of this many, each run a job of its own.
constexpr std::size_t options_per_job = 1024;

struct priced_job {
    std::size_t set = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    double value = 0;  // of the cheapest option of the run
    std::size_t cheapest = 0;
};

// The multipliers' positive and negative parts, and the numbers that the
// cheapest options hold per row at the most and at the least: sized once.
struct relaxation_scratch {
    std::vector<double> up;
    std::vector<double> down;
    std::vector<double> most;
    std::vector<double> least;
    std::vector<const priced_job*> best;  // per set
};

// The price of options [i, i + N) under the multipliers: cost, less up * hi and
// plus down * lo, where up and down are the multipliers' positive and negative
// parts. Each option is summed row by row as it would be alone; the N sums go
// side by side, so that one does not wait on the last addition of another.
template <std::size_t N>
void price_options(const option_set& s, const relaxation_scratch& x, std::size_t i, double* v)
{
    const std::int16_t* lo[N];
    const std::int16_t* hi[N];
    for (std::size_t j = 0; j < N; ++j) {
        lo[j] = s.lo_of(i + j);
        hi[j] = s.hi_of(i + j);
        v[j] = static_cast<double>(s.cost[i + j]);
    }
    for (std::size_t k = 0; k < s.rows; ++k)
        for (std::size_t j = 0; j < N; ++j)
            v[j] += x.down[k] * lo[j][k] - x.up[k] * hi[j][k];
}

// The cheapest option of a run under the multipliers, ties to the first.
void price_run(const option_set& s, const relaxation_scratch& x, priced_job& job)
{
    constexpr std::size_t side = 4;
    job.value = std::numeric_limits<double>::infinity();
    double v[side];
    for (std::size_t i = job.first; i < job.last;) {
        const std::size_t count = job.last - i >= side ? side : 1;
        if (count == side)
            price_options<side>(s, x, i, v);
        else
            price_options<1>(s, x, i, v);
        for (std::size_t j = 0; j < count; ++j, ++i)
            if (v[j] < job.value) {
                job.value = v[j];
                job.cheapest = i;
            }
    }
}

struct relaxation {
    const bound_model* model = nullptr;
    std::vector<option_set> sets;
    std::vector<priced_job> jobs;
    int threads = 1;
    relaxation_scratch scratch;
    std::atomic<bool>* short_of_threads = nullptr;
};

// The cheapest run of every set under the multipliers, and the bound's value
// before the places are priced.
double price_sets(relaxation& r, const std::vector<double>& lambda)
{
    relaxation_scratch& x = r.scratch;
    for (std::size_t k = 0; k < lambda.size(); ++k) {
        x.up[k] = std::max(lambda[k], 0.0);
        x.down[k] = std::max(-lambda[k], 0.0);
    }
    run_jobs(
        r.threads, r.jobs.size(),
        [&](std::size_t j) { price_run(r.sets[r.jobs[j].set], x, r.jobs[j]); }, r.short_of_threads);
    std::fill(x.best.begin(), x.best.end(), nullptr);
    for (const priced_job& job : r.jobs)
        if (x.best[job.set] == nullptr || job.value < x.best[job.set]->value)
            x.best[job.set] = &job;
    double value = 0;
    std::fill(x.most.begin(), x.most.end(), 0.0);
    std::fill(x.least.begin(), x.least.end(), 0.0);
    for (std::size_t i = 0; i < r.sets.size(); ++i) {
        const double countries = r.sets[i].countries;
        value += countries * x.best[i]->value;
        const std::int16_t* lo = r.sets[i].lo_of(x.best[i]->cheapest);
        const std::int16_t* hi = r.sets[i].hi_of(x.best[i]->cheapest);
        for (std::size_t k = 0; k < lambda.size(); ++k) {
            x.most[k] += countries * hi[k];
            x.least[k] += countries * lo[k];
        }
    }
    return value;
}

// The bound under the multipliers, and its slope: per row, the places less the
// numbers that the cheapest options hold there (the most when its multiplier is
// positive, the least when negative, either that is off when it is 0).
double relaxed(relaxation& r, const std::vector<double>& lambda, std::vector<double>& slope)
{
    double value = price_sets(r, lambda);
    for (std::size_t k = 0; k < lambda.size(); ++k) {
        const double places = places_of(k);
        value += lambda[k] * places;
        const double over = places - r.scratch.most[k];
        const double under = places - r.scratch.least[k];
        slope[k] = lambda[k] > 0   ? over
                   : lambda[k] < 0 ? under
                                   : std::max(over, 0.0) + std::min(under, 0.0);
    }
    return value;
}

// The best bound of the relaxation over the steps: each step moves the
// multipliers along the slope, by the gap to the target over the slope's length
// squared, times a factor that halves whenever the bound stood still a while.
double best_relaxed(relaxation& r, std::int64_t target, int steps, search_clock& clock)
{
    std::vector<double> lambda(r.model->rows(), 0.0);
    std::vector<double> slope(lambda.size());
    double best = -std::numeric_limits<double>::infinity();
    double factor = 1.0;
    int still = 0;
    for (int step = 0; step < std::max(steps, 1) && factor > 1e-4; ++step) {
        const double value = relaxed(r, lambda, slope);
        if (value > best + 1e-9) {
            best = value;
            still = 0;
        } else if (++still == 30) {
            factor /= 2;
            still = 0;
        }
        double length = 0;
        for (const double g : slope)
            length += g * g;
        if (length == 0 || time_is_up(clock))
            break;
        const double move = factor * std::max(static_cast<double>(target) - value, 1.0) / length;
        for (std::size_t k = 0; k < lambda.size(); ++k)
            lambda[k] += move * slope[k];
    }
    return best;
}

// The runs of options to price, per set.
std::vector<priced_job> price_jobs(const std::vector<option_set>& sets)
{
    std::vector<priced_job> jobs;
    for (std::size_t i = 0; i < sets.size(); ++i)
        for (std::size_t first = 0; first < sets[i].size(); first += options_per_job)
            jobs.push_back({i, first, std::min(first + options_per_job, sets[i].size())});
    return jobs;
}

// The scratch of every step, sized once for the rows and sets.
relaxation_scratch scratch_for(std::size_t rows, std::size_t sets)
{
    return {std::vector<double>(rows), std::vector<double>(rows), std::vector<double>(rows),
            std::vector<double>(rows), std::vector<const priced_job*>(sets, nullptr)};
}

// The bytes that the options' counts may take, at the most: every start, and per
// start a window of every width in each of its shapes. In 64 bits, since the
// page's size_t has 32 and a field of 2,500 pairs asks for far more.
std::uint64_t most_bytes(const numbering_problem& p, const bound_model& b)
{
    const std::uint64_t per_country = std::uint64_t{3} * static_cast<std::uint64_t>(b.n) *
                                      static_cast<std::uint64_t>(b.run.span + 1);
    return (p.classes.size() + 1) * per_country * b.rows() * 2 * sizeof(std::int16_t);
}

}  // namespace

std::int64_t window_bound(const numbering_problem& p, const table_rotation& t, int cap,
                          std::int64_t target, const window_limits& limits, search_clock& clock)
{
    bound_model b;
    b.n = t.tables;
    if (b.n < 3 || !find_meeting_run(t, cap, b.run))
        return no_window_bound;
    // The shapes with a pair that never meets hold for a never-meeting difference
    // of half the tables round, beyond the cap's run.
    if (b.run.never >= 0 && (2 * b.run.never != b.n || b.run.span > b.run.never))
        return no_window_bound;
    const country_class* opening = opening_window_class(p);
    if (opening == nullptr)
        return 0;
    b.cuts = b.n - 1;
    if (most_bytes(p, b) > limits.most_bytes)
        return no_window_bound;
    // The cuts run from the place after the opening country's moving numbers: a
    // window that crosses it holds moving numbers where the opening country may
    // hold them all. From place 0 every window that wraps round would cross.
    b.frame = opening->need[1] % b.n;
    relaxation r{&b, window_sets(p, b, opening), {}, limits.threads, {}, limits.short_of_threads};
    const auto none = [](const option_set& s) { return s.size() == 0; };
    if (std::any_of(r.sets.begin(), r.sets.end(), none))
        return most_sum_value;
    prune_options(r.sets, b.rows());
    if (std::any_of(r.sets.begin(), r.sets.end(), none))
        return most_sum_value;
    r.jobs = price_jobs(r.sets);
    r.scratch = scratch_for(b.rows(), r.sets.size());
    const double best = best_relaxed(r, target, limits.steps, clock);
    // A sum is a whole number, and the bound is off by rounding at most a hair.
    return static_cast<std::int64_t>(std::ceil(best - 1e-6 * std::max(1.0, std::abs(best))));
}
