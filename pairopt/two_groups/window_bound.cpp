#include "pairopt/two_groups/window_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "pairopt/core/job_pool.h"

namespace {

// The places of a window lie on the tables unrolled past the last one: position
// q stands for the place q mod n, so that a window that wraps round stays whole.
// The cuts of a frame that starts at place f take the places f, f + 1, ... mod n.
struct bound_model {
    int n = 0;
    meeting_run run;
    int frame = 0;
    int cuts = 0;  // 0 .. n - 2: the last cut would hold every place
    std::size_t rows() const { return 2 * static_cast<std::size_t>(cuts); }
};

// The positions of [first, last] whose places lie within the cut of k + 1 places.
int overlap(const bound_model& b, int first, int last, int k)
{
    int in = 0;
    for (int turn = -1; turn <= 2; ++turn) {
        const int from = b.frame + turn * b.n;
        in += std::max(0, std::min(last, from + k) - std::max(first, from) + 1);
    }
    return in;
}

// The row of cut k and a group (0 moving, 1 stationary), and the places of a row's cut.
std::size_t row_of(int k, int group)
{
    return 2 * static_cast<std::size_t>(k) + static_cast<std::size_t>(group);
}

int places_of(std::size_t row) { return static_cast<int>(row / 2) + 1; }

bool within_cut(const bound_model& b, int q, int k)
{
    return ((q - b.frame) % b.n + b.n) % b.n <= k;
}

// One way for a country to hold its numbers: its cost, and per cut and group
// (row 2k for the moving group, 2k + 1 for the stationary one) the least and the
// most of its numbers that can lie within the cut.
struct window_option {
    std::int64_t cost = 0;
    std::vector<std::int16_t> lo;
    std::vector<std::int16_t> hi;
};

window_option new_option(const bound_model& b, std::int64_t cost)
{
    return {cost, std::vector<std::int16_t>(b.rows(), 0), std::vector<std::int16_t>(b.rows(), 0)};
}

// `count` numbers of a group (0 moving, 1 stationary) among the positions
// [first, last], one of them at `held` unless it is negative.
void add_numbers(const bound_model& b, window_option& o, int group, int count, int first, int last,
                 int held)
{
    const int size = last - first + 1;
    const int fixed = held >= 0 ? 1 : 0;
    for (int k = 0; k < b.cuts; ++k) {
        const int in = overlap(b, first, last, k);
        const int h = fixed == 1 && within_cut(b, held, k) ? 1 : 0;
        const std::size_t row = row_of(k, group);
        o.hi[row] = static_cast<std::int16_t>(o.hi[row] + std::min(count - fixed + h, in));
        o.lo[row] = static_cast<std::int16_t>(o.lo[row] + std::max(h, count - (size - in)));
    }
}

void add_number(const bound_model& b, window_option& o, int group, int place)
{
    add_numbers(b, o, group, 1, place, place, place);
}

// A window of a stationary and m moving numbers on [first, first + d]: the
// moving ones from its first place, before the stationary ones, which end at
// its last place.
window_option window(const bound_model& b, int a, int m, int first, int d, std::int64_t cost)
{
    window_option o = new_option(b, cost);
    const int last = first + d;
    add_numbers(b, o, 0, m, first, last - a + 1, first);
    add_numbers(b, o, 1, a, first + m - 1, last, last);
    return o;
}

// The windows of a country of a stationary and m moving pairs that pairs two of
// its numbers at the difference that never meets, nu, half the tables round. All
// its other numbers then lie in one window with one of the two; only a country of
// two and two can pair two couples so. With m >= 2 the moving number so paired
// lies nu before the window's last place, where its partner is. With a >= 2 too,
// the other stationary numbers meet that moving number within the cap, so they
// lie at most span - 1 after it, and the last of them meets it at least
// nu + a + m - 4 - d after it, for a window of span d.
void never_windows(const bound_model& b, int a, int m, int x, std::vector<window_option>& out)
{
    const int nu = b.run.never;
    const int span = b.run.span;
    const auto cost = [&](int d) { return b.run.cost[static_cast<std::size_t>(d)]; };
    if (a == 1 && m == 1) {
        window_option o = new_option(b, 0);
        add_number(b, o, 1, x);
        add_number(b, o, 0, (x - nu + b.n) % b.n);
        out.push_back(std::move(o));
    }
    if (m >= 2)
        for (int d = a + m - 3; d < span; ++d) {
            const int paired = x + d - nu;
            if (a == 1) {
                window_option o = window(b, 1, m - 1, x, d, cost(d));
                add_number(b, o, 0, (paired + b.n) % b.n);
                out.push_back(std::move(o));
                continue;
            }
            const int latest = std::max(d, nu + a + m - 4 - d);
            const int last_s = paired + span - 1;  // of the other stationary numbers
            if (latest >= span || last_s - (x + m - 2) + 1 < a - 1)
                continue;
            window_option o = new_option(b, cost(latest));
            add_numbers(b, o, 0, m - 1, x, last_s - a + 2, x);
            add_numbers(b, o, 1, a - 1, x + m - 2, last_s, -1);
            add_number(b, o, 1, x + d);
            add_number(b, o, 0, (paired + b.n) % b.n);
            out.push_back(std::move(o));
        }
    if (m == 1 && a >= 2)
        for (int d = a - 2; d < span; ++d) {
            window_option o = window(b, a - 1, 1, x, d, cost(d));
            add_number(b, o, 1, (x + nu) % b.n);
            out.push_back(std::move(o));
        }
    if (a == 2 && m == 2) {
        window_option o = new_option(b, cost(0));
        for (const int q : {x, x + nu})
            for (const int group : {0, 1})
                add_number(b, o, group, q % b.n);
        out.push_back(std::move(o));
    }
}

// Every way for a country of a stationary and m moving pairs to hold its
// numbers within the cap, its window starting at one of the places 0 .. starts - 1.
std::vector<window_option> options_of(const bound_model& b, int a, int m, int starts)
{
    std::vector<window_option> out;
    for (int x = 0; x < starts; ++x) {
        for (int d = a + m - 2; d < b.run.span; ++d)
            out.push_back(window(b, a, m, x, d, b.run.cost[static_cast<std::size_t>(d)]));
        if (b.run.never >= 0)
            never_windows(b, a, m, x, out);
    }
    return out;
}

// The pairs that meet no compatriot, so many of each group: anywhere, on the
// places of the frame once round.
window_option free_pairs(const bound_model& b, int moving, int stationary)
{
    window_option o = new_option(b, 0);
    const int last = b.frame + b.n - 1;
    add_numbers(b, o, 0, moving, b.frame, last, -1);
    add_numbers(b, o, 1, stationary, b.frame, last, -1);
    return o;
}

// The options of one country, or of several alike.
struct option_set {
    std::vector<window_option> options;
    int countries = 0;
};

// The class of the largest countries with pairs in both groups: one of them
// opens, its window at place 0, as every numbering turned round has one;
// nullptr when no country can meet a compatriot.
const country_class* opening_class(const numbering_problem& p)
{
    const country_class* opening = nullptr;
    for (const country_class& k : p.classes)
        if (k.need[0] > 0 && k.need[1] > 0 && (opening == nullptr || k.size > opening->size))
            opening = &k;
    return opening;
}

// The options of every class, and of the pairs that meet no compatriot.
std::vector<option_set> make_sets(const numbering_problem& p, const bound_model& b,
                                  const country_class* opening)
{
    std::vector<option_set> sets;
    for (const country_class& k : p.classes) {
        if (k.need[0] == 0 || k.need[1] == 0)
            continue;
        const int others = static_cast<int>(k.members.size()) - (&k == opening ? 1 : 0);
        if (others > 0)
            sets.push_back({options_of(b, k.need[0], k.need[1], b.n), others});
        if (&k == opening)
            sets.push_back({options_of(b, k.need[0], k.need[1], 1), 1});
    }
    const free_pair_counts free = free_pairs_of(p);
    sets.push_back({{free_pairs(b, free.moving, free.stationary)}, 1});
    return sets;
}

// The least and the most that any option of each set holds at every row, and
// those of all sets together.
struct set_ranges {
    std::vector<std::vector<int>> low;
    std::vector<std::vector<int>> high;
    std::vector<int> least;
    std::vector<int> most;
};

set_ranges ranges_of(const std::vector<option_set>& sets, std::size_t rows)
{
    set_ranges r{{}, {}, std::vector<int>(rows, 0), std::vector<int>(rows, 0)};
    for (const option_set& s : sets) {
        std::vector<int> low(rows, std::numeric_limits<int>::max());
        std::vector<int> high(rows, 0);
        for (const window_option& o : s.options)
            for (std::size_t k = 0; k < rows; ++k) {
                low[k] = std::min<int>(low[k], o.lo[k]);
                high[k] = std::max<int>(high[k], o.hi[k]);
            }
        for (std::size_t k = 0; k < rows; ++k) {
            r.least[k] += s.countries * low[k];
            r.most[k] += s.countries * high[k];
        }
        r.low.push_back(std::move(low));
        r.high.push_back(std::move(high));
    }
    return r;
}

// Drops the options that cannot fit whatever the other countries do: at some
// cut they hold more numbers than the places leave beside the fewest that the
// others hold, or fewer than the places need beside the most. Again until no
// more drop, or a set has none left. Every set has options to begin with.
void prune(std::vector<option_set>& sets, std::size_t rows)
{
    for (bool dropped = true; dropped;) {
        dropped = false;
        const set_ranges r = ranges_of(sets, rows);
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const auto misfit = [&](const window_option& o) {
                for (std::size_t k = 0; k < rows; ++k) {
                    const int places = places_of(k);
                    if (r.least[k] - r.low[i][k] + o.lo[k] > places ||
                        r.most[k] - r.high[i][k] + o.hi[k] < places)
                        return true;
                }
                return false;
            };
            dropped = std::erase_if(sets[i].options, misfit) > 0 || dropped;
            if (sets[i].options.empty())
                return;
        }
    }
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

// The cheapest option of a run under the multipliers: cost, less up * hi and
// plus down * lo, where up and down are the multipliers' positive and negative parts.
void price_run(const option_set& s, const std::vector<double>& up, const std::vector<double>& down,
               priced_job& job)
{
    job.value = std::numeric_limits<double>::infinity();
    for (std::size_t i = job.first; i < job.last; ++i) {
        const window_option& o = s.options[i];
        double v = static_cast<double>(o.cost);
        for (std::size_t k = 0; k < up.size(); ++k)
            v += down[k] * o.lo[k] - up[k] * o.hi[k];
        if (v < job.value) {
            job.value = v;
            job.cheapest = i;
        }
    }
}

struct relaxation {
    const bound_model* model = nullptr;
    std::vector<option_set> sets;
    std::vector<priced_job> jobs;
    int threads = 1;
};

// The bound under the multipliers, and its slope: per row, the places less the
// numbers that the cheapest options hold there (the most when its multiplier is
// positive, the least when negative, either that is off when it is 0).
double relaxed(relaxation& r, const std::vector<double>& lambda, std::vector<double>& slope)
{
    std::vector<double> up(lambda.size());
    std::vector<double> down(lambda.size());
    for (std::size_t k = 0; k < lambda.size(); ++k) {
        up[k] = std::max(lambda[k], 0.0);
        down[k] = std::max(-lambda[k], 0.0);
    }
    run_jobs(r.threads, r.jobs.size(),
             [&](std::size_t j) { price_run(r.sets[r.jobs[j].set], up, down, r.jobs[j]); });
    std::vector<const priced_job*> best(r.sets.size(), nullptr);
    for (const priced_job& job : r.jobs)
        if (best[job.set] == nullptr || job.value < best[job.set]->value)
            best[job.set] = &job;
    double value = 0;
    std::vector<double> most(lambda.size(), 0);
    std::vector<double> least(lambda.size(), 0);
    for (std::size_t i = 0; i < r.sets.size(); ++i) {
        const double countries = r.sets[i].countries;
        value += countries * best[i]->value;
        const window_option& o = r.sets[i].options[best[i]->cheapest];
        for (std::size_t k = 0; k < lambda.size(); ++k) {
            most[k] += countries * o.hi[k];
            least[k] += countries * o.lo[k];
        }
    }
    for (std::size_t k = 0; k < lambda.size(); ++k) {
        const double places = places_of(k);
        value += lambda[k] * places;
        const double over = places - most[k];
        const double under = places - least[k];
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
        for (std::size_t first = 0; first < sets[i].options.size(); first += options_per_job)
            jobs.push_back({i, first, std::min(first + options_per_job, sets[i].options.size())});
    return jobs;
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
    const country_class* opening = opening_class(p);
    if (opening == nullptr)
        return 0;
    b.cuts = b.n - 1;
    if (most_bytes(p, b) > limits.most_bytes)
        return no_window_bound;
    // The cuts run from the place after the opening country's moving numbers: a
    // window that crosses it holds moving numbers where the opening country may
    // hold them all. From place 0 every window that wraps round would cross.
    b.frame = opening->need[1] % b.n;
    relaxation r{&b, make_sets(p, b, opening), {}, limits.threads};
    const auto none = [](const option_set& s) { return s.options.empty(); };
    if (std::any_of(r.sets.begin(), r.sets.end(), none))
        return most_sum_value;
    prune(r.sets, b.rows());
    if (std::any_of(r.sets.begin(), r.sets.end(), none))
        return most_sum_value;
    r.jobs = price_jobs(r.sets);
    const double best = best_relaxed(r, target, limits.steps, clock);
    // A sum is a whole number, and the bound is off by rounding at most a hair.
    return static_cast<std::int64_t>(std::ceil(best - 1e-6 * std::max(1.0, std::abs(best))));
}
