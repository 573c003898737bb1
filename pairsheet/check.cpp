#include "check.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "text_sheets.h"

namespace {

// Runs of consecutive numbers as "3-7", the others as they are: "2, 3-7, 19".
void put_number_runs(output& out, const std::vector<int>& numbers)
{
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (i > 0)
            put_text(out, ", ");
        put_number(out, numbers[i]);
        if (j > i) {
            put_char(out, '-');
            put_number(out, numbers[j]);
        }
        i = j + 1;
    }
}

void put_round_head(output& out, int r)
{
    put_text(out, "Round ");
    put_number(out, r);
}

// The pairs of round r with their tables, in pair-number order; a pair at a table
// against itself once. Each self-meeting is a finding of its own.
std::int64_t seat_round(output& out, const sheet& s, int r, std::vector<std::pair<int, int>>& seats)
{
    std::int64_t found = 0;
    seats.clear();
    for (int t = 1; t <= s.tables; ++t) {
        const meeting m = meeting_at(s, r, t);
        seats.emplace_back(m.first, t);
        if (m.second != m.first) {
            seats.emplace_back(m.second, t);
            continue;
        }
        put_round_head(out, r);
        put_text(out, ", table ");
        put_number(out, t);
        put_text(out, ": pair ");
        put_number(out, m.first);
        put_text(out, " meets itself\n");
        ++found;
    }
    std::sort(seats.begin(), seats.end());
    return found;
}

void put_twice(output& out, int r, int p, const std::vector<int>& tables)
{
    put_round_head(out, r);
    put_text(out, ": pair ");
    put_number(out, p);
    put_text(out, " plays at tables ");
    for (std::size_t i = 0; i < tables.size(); ++i) {
        put_text(out, i == 0 ? "" : i + 1 == tables.size() ? " and " : ", ");
        put_number(out, tables[i]);
    }
    put_char(out, '\n');
}

void put_sitting_out(output& out, int r, const std::vector<int>& idle)
{
    put_round_head(out, r);
    put_text(out, idle.size() == 1 ? ": pair " : ": pairs ");
    put_number_runs(out, idle);
    put_text(out, idle.size() == 1 ? " sits out\n" : " sit out\n");
}

std::int64_t check_round(output& out, const sheet& s, int r,
                         std::vector<std::pair<int, int>>& seats)
{
    std::int64_t found = seat_round(out, s, r, seats);
    std::vector<int> idle;
    std::vector<int> tables;
    int next = 1;  // the lowest pair number not yet seen in this round
    for (std::size_t i = 0; i < seats.size();) {
        const int p = seats[i].first;
        for (; next < p; ++next)
            idle.push_back(next);
        tables.clear();
        for (; i < seats.size() && seats[i].first == p; ++i)
            tables.push_back(seats[i].second);
        if (tables.size() > 1) {
            put_twice(out, r, p, tables);
            ++found;
        }
        next = p + 1;
    }
    for (; next <= pair_count(s); ++next)
        idle.push_back(next);
    if (!idle.empty()) {
        put_sitting_out(out, r, idle);
        found += static_cast<std::int64_t>(idle.size());
    }
    return found;
}

}  // namespace

namespace {

// Every meeting of two different pairs, filed under the lower number as the
// higher number and the round, in a pair's list sorted by number, then round.
struct couples {
    std::vector<std::size_t> start;  // pair p's list at met[start[p]..start[p + 1])
    std::vector<std::pair<int, int>> met;
};

couples file_couples(const sheet& s)
{
    couples c;
    c.start.assign(static_cast<std::size_t>(pair_count(s)) + 2, 0);
    for (int r = 1; r <= s.rounds; ++r)
        for (int t = 1; t <= s.tables; ++t) {
            const meeting m = meeting_at(s, r, t);
            if (m.first != m.second)
                ++c.start[static_cast<std::size_t>(std::min(m.first, m.second))];
        }
    for (std::size_t p = 1; p < c.start.size(); ++p)
        c.start[p] += c.start[p - 1];
    c.met.resize(c.start.back());
    for (int r = s.rounds; r >= 1; --r)
        for (int t = s.tables; t >= 1; --t) {
            const meeting m = meeting_at(s, r, t);
            if (m.first != m.second)
                c.met[--c.start[static_cast<std::size_t>(std::min(m.first, m.second))]] = {
                    std::max(m.first, m.second), r};
        }
    return c;
}

void put_meets_again(output& out, int p, int q, const std::vector<int>& rounds)
{
    put_text(out, "Pairs ");
    put_number(out, p);
    put_text(out, " and ");
    put_number(out, q);
    put_text(out, " meet in rounds ");
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        put_text(out, i == 0 ? "" : i + 1 == rounds.size() ? " and " : ", ");
        put_number(out, rounds[i]);
    }
    put_char(out, '\n');
}

// The couples of pair p with higher numbers: those that meet more than once, and
// those that never meet, on one line.
std::int64_t check_couples_of(output& out, const sheet& s, couples& c, int p)
{
    const auto begin =
        c.met.begin() + static_cast<std::ptrdiff_t>(c.start[static_cast<std::size_t>(p)]);
    const auto end =
        c.met.begin() + static_cast<std::ptrdiff_t>(c.start[static_cast<std::size_t>(p) + 1]);
    std::sort(begin, end);  // already in round order within a couple
    std::int64_t found = 0;
    std::vector<int> never;
    std::vector<int> rounds;
    int next = p + 1;  // the lowest higher number not yet seen
    for (auto at = begin; at != end;) {
        const int q = at->first;
        for (; next < q; ++next)
            never.push_back(next);
        rounds.clear();
        for (; at != end && at->first == q; ++at)
            rounds.push_back(at->second);
        if (rounds.size() > 1) {
            put_meets_again(out, p, q, rounds);
            ++found;
        }
        next = q + 1;
    }
    for (; next <= pair_count(s); ++next)
        never.push_back(next);
    if (!never.empty()) {
        put_text(out, "Pair ");
        put_number(out, p);
        put_text(out, " never meets ");
        put_number_runs(out, never);
        put_char(out, '\n');
    }
    return found + static_cast<std::int64_t>(never.size());
}

}  // namespace

std::int64_t write_check(output& out, const sheet& s)
{
    std::int64_t found = 0;
    std::vector<std::pair<int, int>> seats;
    for (int r = 1; r <= s.rounds; ++r)
        found += check_round(out, s, r, seats);
    couples c = file_couples(s);
    for (int p = 1; p <= pair_count(s); ++p)
        found += check_couples_of(out, s, c, p);
    if (found == 0)
        put_text(out, "Nothing unusual: every pair plays once in every round and meets every "
                      "other pair exactly once\n");
    return found;
}
