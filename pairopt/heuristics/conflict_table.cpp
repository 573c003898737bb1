// The counts of the conflict table, row by row from the meeting table, and
// their updates on a trade or a new cap.
#include "pairopt/heuristics/conflict_table.h"

#include <algorithm>
#include <numeric>

#include "common/fatal.h"

namespace {

std::size_t row_length(const conflict_table& t) { return at(t.problem->npairs) + 1; }

std::int16_t& meets_at(conflict_table& t, int c, int k)
{
    return t.meets[at(c) * row_length(t) + at(k)];
}

bool after_cap(const conflict_table& t, int c, int round) { return round > t.cap[at(c)]; }

// Takes number k's own count from its country's row, and puts the number into
// the critical numbers or takes it out, as that count says.
void mark_critical(conflict_table& t, int k)
{
    const int c = t.owner[at(k)];
    t.own[at(k)] = c == single_owner ? std::int16_t{0} : meets_at(t, c, k);
    const bool critical = t.own[at(k)] > 0;
    int& place = t.place[at(k)];
    if (critical == (place >= 0))
        return;
    if (critical) {
        place = static_cast<int>(t.critical.size());
        t.critical.push_back(k);
        return;
    }
    const int last = t.critical.back();
    t.critical[at(place)] = last;
    t.place[at(last)] = place;
    t.critical.pop_back();
    place = -1;
}

// Every count from the meeting table, row by row.
template <typename Cell>
void count_meetings(conflict_table& t, const Cell* table)
{
    const int n = t.problem->npairs;
    std::fill(t.meets.begin(), t.meets.end(), 0);
    for (int k = 1; k <= n; ++k) {
        const Cell* row = table + at(k - 1) * at(n);
        for (int x = 1; x <= n; ++x) {
            const int c = t.owner[at(x)];
            if (c != single_owner && x != k && after_cap(t, c, row[x - 1]))
                ++meets_at(t, c, k);
        }
    }
}

// Country c's counts once number `from` leaves it and `to` joins it, from the two
// numbers' rows (entry x - 1 for number x); each number's meeting with itself, if
// the table has one, is no meeting of compatriots.
template <typename Cell>
void move_counts(conflict_table& t, int c, int from, int to, const Cell* from_row,
                 const Cell* to_row)
{
    const int n = t.problem->npairs;
    const int cap = t.cap[at(c)];
    std::int16_t* row = t.meets.data() + at(c) * row_length(t);
    for (int x = 1; x <= n; ++x)
        row[x] = static_cast<std::int16_t>(row[x] + (to_row[x - 1] > cap ? 1 : 0) -
                                           (from_row[x - 1] > cap ? 1 : 0));
    row[from] = static_cast<std::int16_t>(row[from] + (from_row[from - 1] > cap ? 1 : 0));
    row[to] = static_cast<std::int16_t>(row[to] - (to_row[to - 1] > cap ? 1 : 0));
}

// Country c's row under a new cap, from the rows of its numbers.
template <typename Cell>
void recount_country(conflict_table& t, int c, int cap, const Cell* table)
{
    const int n = t.problem->npairs;
    const int old = t.cap[at(c)];
    std::int16_t* row = t.meets.data() + at(c) * row_length(t);
    for (const int k : t.numbers[at(c)]) {
        const Cell* meet = table + at(k - 1) * at(n);
        for (int x = 1; x <= n; ++x)
            row[x] = static_cast<std::int16_t>(row[x] + (meet[x - 1] > cap ? 1 : 0) -
                                               (meet[x - 1] > old ? 1 : 0));
        row[k] = static_cast<std::int16_t>(row[k] - (meet[k - 1] > cap ? 1 : 0) +
                                           (meet[k - 1] > old ? 1 : 0));
    }
    t.cap[at(c)] = cap;
}

template <typename Cell>
void trade(conflict_table& t, int a, int b, const Cell* table)
{
    const int n = t.problem->npairs;
    const Cell* row_a = table + at(a - 1) * at(n);
    const Cell* row_b = table + at(b - 1) * at(n);
    const int ca = t.owner[at(a)], cb = t.owner[at(b)];
    t.conflicts += swap_change(t, a, b, row_a[b - 1]);
    move_counts(t, ca, a, b, row_a, row_b);
    std::replace(t.numbers[at(ca)].begin(), t.numbers[at(ca)].end(), a, b);
    if (cb != single_owner) {
        move_counts(t, cb, b, a, row_b, row_a);
        std::replace(t.numbers[at(cb)].begin(), t.numbers[at(cb)].end(), b, a);
    }
    t.owner[at(a)] = cb;
    t.owner[at(b)] = ca;
    // Only the two countries' numbers can have changed their standing.
    for (const int c : {ca, cb})
        if (c != single_owner)
            for (const int k : t.numbers[at(c)])
                mark_critical(t, k);
    mark_critical(t, a);
    mark_critical(t, b);
}

}  // namespace

void set_caps(conflict_table& t, const std::vector<int>& cap)
{
    t.cap = cap;
    const schedule& s = *t.problem->sched;
    if (s.narrow_meet)
        count_meetings(t, s.narrow_meet.get());
    else if (s.wide_meet)
        count_meetings(t, s.wide_meet.get());
    t.critical.clear();
    t.place.assign(row_length(t), -1);
    t.own.assign(row_length(t), 0);
    std::int64_t twice = 0;
    for (int k = 1; k <= t.problem->npairs; ++k) {
        mark_critical(t, k);
        twice += t.own[at(k)];
    }
    t.conflicts = twice / 2;
}

void build_conflicts(conflict_table& t, const numbering_problem& p, const owner_table& owner,
                     const std::vector<int>& cap)
{
    for (const std::vector<int>& need : p.countries)
        if (std::accumulate(need.begin(), need.end(), 0) > 32767)
            invariant_failed("a country of more than 32767 pairs");
    t.problem = &p;
    t.owner = owner;
    t.numbers = numbers_per_country(p, owner);
    t.meets.assign(p.countries.size() * row_length(t), 0);
    set_caps(t, cap);
}

void set_country_cap(conflict_table& t, int c, int cap)
{
    const schedule& s = *t.problem->sched;
    std::int64_t twice = 0;
    for (const int k : t.numbers[at(c)])
        twice -= t.own[at(k)];
    if (s.narrow_meet)
        recount_country(t, c, cap, s.narrow_meet.get());
    else
        recount_country(t, c, cap, s.wide_meet.get());
    for (const int k : t.numbers[at(c)]) {
        mark_critical(t, k);
        twice += t.own[at(k)];
    }
    t.conflicts += twice / 2;
}

void trade_numbers(conflict_table& t, int a, int b)
{
    if (t.owner[at(a)] == single_owner)
        std::swap(a, b);
    const schedule& s = *t.problem->sched;
    if (s.narrow_meet)
        trade(t, a, b, s.narrow_meet.get());
    else
        trade(t, a, b, s.wide_meet.get());
}

std::vector<int> latest_rounds(const conflict_table& t)
{
    std::vector<int> latest;
    latest.reserve(t.numbers.size());
    for (const std::vector<int>& held : t.numbers)
        latest.push_back(latest_round(*t.problem->sched, held));
    return latest;
}
