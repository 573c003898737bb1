// The ways of a country to hold its numbers: its windows, those with a pair at
// the difference that never meets, the free pairs, and the pruning of the ways
// that cannot fit.
#include "pairopt/two_groups/window_options.h"

#include <algorithm>
#include <limits>

namespace {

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

// The row of cut k and a group (0 moving, 1 stationary).
std::size_t row_of(int k, int group)
{
    return 2 * static_cast<std::size_t>(k) + static_cast<std::size_t>(group);
}

bool within_cut(const bound_model& b, int q, int k)
{
    return ((q - b.frame) % b.n + b.n) % b.n <= k;
}

// An option being written: its set and its index there.
struct window_option {
    option_set* set = nullptr;
    std::size_t at = 0;
    std::int16_t& lo(std::size_t row) const { return set->lo[at * set->rows + row]; }
    std::int16_t& hi(std::size_t row) const { return set->hi[at * set->rows + row]; }
};

// A new option at the end of the set, of the cost and no numbers yet.
window_option new_option(option_set& s, std::int64_t cost)
{
    s.cost.push_back(cost);
    s.lo.resize(s.lo.size() + s.rows, 0);
    s.hi.resize(s.hi.size() + s.rows, 0);
    return {&s, s.size() - 1};
}

// `count` numbers of a group (0 moving, 1 stationary) among the positions
// [first, last], one of them at `held` unless it is negative.
void add_numbers(const bound_model& b, const window_option& o, int group, int count, int first,
                 int last, int held)
{
    const int size = last - first + 1;
    const int fixed = held >= 0 ? 1 : 0;
    for (int k = 0; k < b.cuts; ++k) {
        const int in = overlap(b, first, last, k);
        const int h = fixed == 1 && within_cut(b, held, k) ? 1 : 0;
        const std::size_t row = row_of(k, group);
        o.hi(row) = static_cast<std::int16_t>(o.hi(row) + std::min(count - fixed + h, in));
        o.lo(row) = static_cast<std::int16_t>(o.lo(row) + std::max(h, count - (size - in)));
    }
}

void add_number(const bound_model& b, const window_option& o, int group, int place)
{
    add_numbers(b, o, group, 1, place, place, place);
}

// A window of a stationary and m moving numbers on [first, first + d]: the
// moving ones from its first place, before the stationary ones, which end at
// its last place.
window_option window(const bound_model& b, option_set& s, int a, int m, int first, int d,
                     std::int64_t cost)
{
    const window_option o = new_option(s, cost);
    const int last = first + d;
    add_numbers(b, o, 0, m, first, last - a + 1, first);
    add_numbers(b, o, 1, a, first + m - 1, last, last);
    return o;
}

// The windows of a country of a stationary and m >= 2 moving pairs that pairs
// its moving number nu before the window's last place with the stationary one
// there (see never_windows).
void paired_moving_windows(const bound_model& b, option_set& s, int a, int m, int x)
{
    const int nu = b.run.never;
    const int span = b.run.span;
    const auto cost = [&](int d) { return b.run.cost[static_cast<std::size_t>(d)]; };
    for (int d = a + m - 3; d < span; ++d) {
        const int paired = x + d - nu;
        if (a == 1) {
            const window_option o = window(b, s, 1, m - 1, x, d, cost(d));
            add_number(b, o, 0, (paired + b.n) % b.n);
            continue;
        }
        const int latest = std::max(d, nu + a + m - 4 - d);
        const int last_s = paired + span - 1;  // of the other stationary numbers
        if (latest >= span || last_s - (x + m - 2) + 1 < a - 1)
            continue;
        const window_option o = new_option(s, cost(latest));
        add_numbers(b, o, 0, m - 1, x, last_s - a + 2, x);
        add_numbers(b, o, 1, a - 1, x + m - 2, last_s, -1);
        add_number(b, o, 1, x + d);
        add_number(b, o, 0, (paired + b.n) % b.n);
    }
}

// The windows of a country of a stationary and m moving pairs that pairs two of
// its numbers at the difference that never meets, nu, half the tables round. All
// its other numbers then lie in one window with one of the two; only a country of
// two and two can pair two couples so. With m >= 2 the moving number so paired
// lies nu before the window's last place, where its partner is. With a >= 2 too,
// the other stationary numbers meet that moving number within the cap, so they
// lie at most span - 1 after it, and the last of them meets it at least
// nu + a + m - 4 - d after it, for a window of span d.
void never_windows(const bound_model& b, option_set& s, int a, int m, int x)
{
    const int nu = b.run.never;
    if (a == 1 && m == 1) {
        const window_option o = new_option(s, 0);
        add_number(b, o, 1, x);
        add_number(b, o, 0, (x - nu + b.n) % b.n);
    }
    if (m >= 2)
        paired_moving_windows(b, s, a, m, x);
    if (m == 1 && a >= 2)
        for (int d = a - 2; d < b.run.span; ++d) {
            const window_option o =
                window(b, s, a - 1, 1, x, d, b.run.cost[static_cast<std::size_t>(d)]);
            add_number(b, o, 1, (x + nu) % b.n);
        }
    if (a == 2 && m == 2) {
        const window_option o = new_option(s, b.run.cost[0]);
        for (const int q : {x, x + nu})
            for (const int group : {0, 1})
                add_number(b, o, group, q % b.n);
    }
}

// Every way for `countries` countries of a stationary and m moving pairs to hold
// their numbers within the cap, the window starting at one of the places
// 0 .. starts - 1.
option_set options_of(const bound_model& b, int a, int m, int starts, int countries)
{
    option_set s{b.rows(), {}, {}, {}, countries};
    for (int x = 0; x < starts; ++x) {
        for (int d = a + m - 2; d < b.run.span; ++d)
            window(b, s, a, m, x, d, b.run.cost[static_cast<std::size_t>(d)]);
        if (b.run.never >= 0)
            never_windows(b, s, a, m, x);
    }
    return s;
}

// The pairs that meet no compatriot, so many of each group: anywhere, on the
// places of the frame once round.
option_set free_pairs(const bound_model& b, int moving, int stationary)
{
    option_set s{b.rows(), {}, {}, {}, 1};
    const window_option o = new_option(s, 0);
    const int last = b.frame + b.n - 1;
    add_numbers(b, o, 0, moving, b.frame, last, -1);
    add_numbers(b, o, 1, stationary, b.frame, last, -1);
    return s;
}

}  // namespace

std::vector<option_set> window_sets(const numbering_problem& p, const bound_model& b,
                                    const country_class* opening)
{
    std::vector<option_set> sets;
    for (const country_class& k : p.classes) {
        if (k.need[0] == 0 || k.need[1] == 0)
            continue;
        const int others = static_cast<int>(k.members.size()) - (&k == opening ? 1 : 0);
        if (others > 0)
            sets.push_back(options_of(b, k.need[0], k.need[1], b.n, others));
        if (&k == opening)
            sets.push_back(options_of(b, k.need[0], k.need[1], 1, 1));
    }
    const free_pair_counts free = free_pairs_of(p);
    sets.push_back(free_pairs(b, free.moving, free.stationary));
    return sets;
}

namespace {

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
        for (std::size_t i = 0; i < s.size(); ++i)
            for (std::size_t k = 0; k < rows; ++k) {
                low[k] = std::min<int>(low[k], s.lo_of(i)[k]);
                high[k] = std::max<int>(high[k], s.hi_of(i)[k]);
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

// Keeps the options of the set that `keep` takes, in their order; true when
// some were dropped.
template <typename Keep>
bool keep_options(option_set& s, Keep keep)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!keep(i))
            continue;
        if (kept != i) {
            s.cost[kept] = s.cost[i];
            std::copy_n(s.lo_of(i), s.rows,
                        s.lo.begin() + static_cast<std::ptrdiff_t>(kept * s.rows));
            std::copy_n(s.hi_of(i), s.rows,
                        s.hi.begin() + static_cast<std::ptrdiff_t>(kept * s.rows));
        }
        ++kept;
    }
    const bool dropped = kept < s.size();
    s.cost.resize(kept);
    s.lo.resize(kept * s.rows);
    s.hi.resize(kept * s.rows);
    return dropped;
}

}  // namespace

void prune_options(std::vector<option_set>& sets, std::size_t rows)
{
    for (bool dropped = true; dropped;) {
        dropped = false;
        const set_ranges r = ranges_of(sets, rows);
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const option_set& s = sets[i];
            const auto fits = [&](std::size_t o) {
                for (std::size_t k = 0; k < rows; ++k) {
                    const int places = places_of(k);
                    if (r.least[k] - r.low[i][k] + s.lo_of(o)[k] > places ||
                        r.most[k] - r.high[i][k] + s.hi_of(o)[k] < places)
                        return false;
                }
                return true;
            };
            dropped = keep_options(sets[i], fits) || dropped;
            if (sets[i].size() == 0)
                return;
        }
    }
}
