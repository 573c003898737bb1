#include "check.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "text_sheets.h"

namespace {

// Pair numbers from..to, both included.
struct number_run {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// Adds the numbers after `after` and before `before` to runs, when there are
// any; the byes among them are none of the findings.
void add_gap(std::vector<number_run>& runs, std::int64_t after, std::int64_t before,
             const std::vector<int>& byes)
{
    auto bye = std::upper_bound(byes.begin(), byes.end(), after);
    for (; bye != byes.end() && *bye < before; ++bye) {
        if (*bye - after > 1)
            runs.push_back({after + 1, *bye - 1});
        after = *bye;
    }
    if (before - after > 1)
        runs.push_back({after + 1, before - 1});
}

// The numbers as "2, 3-7, 19": a schedule of two billion pairs in the header and
// none at the tables costs one run, not two billion numbers.
void put_runs(output& out, const std::vector<number_run>& runs)
{
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0)
            put_text(out, ", ");
        put_number(out, runs[i].from);
        if (runs[i].to > runs[i].from) {
            put_char(out, '-');
            put_number(out, runs[i].to);
        }
    }
}

bool one_number(const std::vector<number_run>& runs)
{
    return runs.size() == 1 && runs[0].from == runs[0].to;
}

// "1, 4 and 7"
void put_list(output& out, const std::vector<int>& numbers)
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        put_text(out, i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ");
        put_number(out, numbers[i]);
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
        if (is_bye(s, m.first))
            continue;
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
    put_list(out, tables);
    put_char(out, '\n');
}

void put_sitting_out(output& out, int r, const std::vector<number_run>& idle)
{
    put_round_head(out, r);
    put_text(out, one_number(idle) ? ": pair " : ": pairs ");
    put_runs(out, idle);
    put_text(out, one_number(idle) ? " sits out\n" : " sit out\n");
}

std::int64_t check_round(output& out, const sheet& s, int r,
                         std::vector<std::pair<int, int>>& seats)
{
    std::int64_t found = seat_round(out, s, r, seats);
    std::vector<number_run> idle;
    std::vector<int> tables;
    std::int64_t last = 0;  // the pair number seen last in this round
    for (std::size_t i = 0; i < seats.size();) {
        const int p = seats[i].first;
        add_gap(idle, last, p, s.roster.byes);
        tables.clear();
        for (; i < seats.size() && seats[i].first == p; ++i)
            tables.push_back(seats[i].second);
        if (tables.size() > 1 && !is_bye(s, p)) {
            put_twice(out, r, p, tables);
            ++found;
        }
        last = p;
    }
    add_gap(idle, last, std::int64_t{pair_count(s)} + 1, s.roster.byes);
    if (!idle.empty()) {
        put_sitting_out(out, r, idle);
        ++found;
    }
    return found;
}

}  // namespace

namespace {

// A meeting of two different pairs, as the lower and the higher number.
struct couple_meeting {
    int low = 0;
    int high = 0;
    int round = 0;
    friend bool operator<(const couple_meeting& a, const couple_meeting& b)
    {
        return a.low != b.low     ? a.low < b.low
               : a.high != b.high ? a.high < b.high
                                  : a.round < b.round;
    }
};

// Every meeting of two different pairs, by lower number, higher number, round.
std::vector<couple_meeting> sorted_couples(const sheet& s)
{
    std::vector<couple_meeting> met;
    for (int r = 1; r <= s.rounds; ++r)
        for (int t = 1; t <= s.tables; ++t) {
            const meeting m = meeting_at(s, r, t);
            if (m.first != m.second && !with_bye(s, m))
                met.push_back({std::min(m.first, m.second), std::max(m.first, m.second), r});
        }
    std::sort(met.begin(), met.end());
    return met;
}

// The pair numbers at any table of any round, each once, in order.
std::vector<int> playing_pairs(const sheet& s)
{
    std::vector<int> players(s.sched.numbers.begin(), s.sched.numbers.end());
    std::sort(players.begin(), players.end());
    players.erase(std::unique(players.begin(), players.end()), players.end());
    players.shrink_to_fit();
    return players;
}

std::int64_t check_idle_pairs(output& out, const sheet& s, const std::vector<int>& players)
{
    std::vector<number_run> idle;
    std::int64_t last = 0;
    for (int p : players) {
        add_gap(idle, last, p, s.roster.byes);
        last = p;
    }
    add_gap(idle, last, std::int64_t{pair_count(s)} + 1, s.roster.byes);
    if (idle.empty())
        return 0;
    put_text(out, one_number(idle) ? "Pair " : "Pairs ");
    put_runs(out, idle);
    put_text(out, one_number(idle) ? " plays in no round\n" : " play in no round\n");
    return 1;
}

void put_meets_again(output& out, int p, int q, const std::vector<int>& rounds)
{
    put_text(out, "Pairs ");
    put_number(out, p);
    put_text(out, " and ");
    put_number(out, q);
    put_text(out, " meet in rounds ");
    put_list(out, rounds);
    put_char(out, '\n');
}

// The couples of a playing pair p with higher numbers, from its meetings as the
// lower number at met[at..): those that meet more than once, then on one line
// those that never meet. Moves at past them.
std::int64_t check_couples_of(output& out, const sheet& s, const std::vector<couple_meeting>& met,
                              std::size_t& at, int p)
{
    std::int64_t found = 0;
    std::vector<number_run> never;
    std::vector<int> rounds;
    std::int64_t last = p;  // the higher number seen last
    while (at < met.size() && met[at].low == p) {
        const int q = met[at].high;
        add_gap(never, last, q, s.roster.byes);
        rounds.clear();
        for (; at < met.size() && met[at].low == p && met[at].high == q; ++at)
            rounds.push_back(met[at].round);
        if (rounds.size() > 1) {
            put_meets_again(out, p, q, rounds);
            ++found;
        }
        last = q;
    }
    add_gap(never, last, std::int64_t{pair_count(s)} + 1, s.roster.byes);
    if (never.empty())
        return found;
    put_text(out, "Pair ");
    put_number(out, p);
    put_text(out, " never meets ");
    put_runs(out, never);
    put_char(out, '\n');
    return found + 1;
}

}  // namespace

std::int64_t write_check(output& out, const sheet& s)
{
    std::int64_t found = 0;
    std::vector<std::pair<int, int>> seats;
    for (int r = 1; r <= s.rounds; ++r)
        found += check_round(out, s, r, seats);
    const std::vector<int> players = playing_pairs(s);
    found += check_idle_pairs(out, s, players);
    // A pair at no table meets nobody, which its own line says; the couples of
    // the others are listed under the lower number.
    const std::vector<couple_meeting> met = sorted_couples(s);
    std::size_t at = 0;
    for (int p : players)
        if (!is_bye(s, p))
            found += check_couples_of(out, s, met, at, p);
    if (found > 0)
        return found;
    if (s.roster.byes.empty())
        put_text(out, "Nothing unusual: every pair plays once in every round and meets every "
                      "other pair exactly once\n");
    else
        put_text(out, "Nothing unusual: every pair plays once in every round or sits out "
                      "against a bye, and meets every other pair exactly once\n");
    return 0;
}
