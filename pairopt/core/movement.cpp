// The geometry of a two-group movement, read from the meeting table.
#include "pairopt/core/movement.h"

#include "pairseat/schedule.h"

// The movement of the schedule: its two groups of n, the first stationary, and
// every meeting's round fixed by the difference of the two pairs' places; no
// pair meets its own group.
table_rotation find_table_rotation(const numbering_problem& p)
{
    table_rotation none;
    if (p.groups.size() != 2)
        return none;
    const int n = p.groups[0].last;
    // With the first group starting at 1, its last number is also its size, so n can stand for
    // both groups.
    if (n < 2 || p.groups[0].first != 1 || p.groups[1].first != n + 1 || p.groups[1].last != 2 * n)
        return none;
    table_rotation t{n, std::vector<int>(static_cast<std::size_t>(n), 0)};
    const schedule& s = *p.sched;
    // Pair 1 has place 0 and pair n + 1 + m place m, so their difference is -m mod n: with n = 4,
    // m = 1 fills entry 3.
    for (int m = 0; m < n; ++m)
        t.round_at[static_cast<std::size_t>((n - m) % n)] = play_in_round(s, 1, n + 1 + m);
    for (int a = 1; a <= n; ++a)
        for (int b = 1; b <= n; ++b) {
            // A remainder can be negative in C++, hence the added n: a = 1, b = 3, n = 4 gives -2,
            // then 2.
            const auto d = static_cast<std::size_t>(((a - b) % n + n) % n);
            if (play_in_round(s, a, n + b) != t.round_at[d] ||
                (a != b && (play_in_round(s, a, b) != 0 || play_in_round(s, n + a, n + b) != 0)))
                return none;
        }
    return t;
}

free_pair_counts free_pairs_of(const numbering_problem& p)
{
    free_pair_counts free{p.singles[0], p.singles[1]};
    for (const country_class& k : p.classes)
        if (k.need[0] == 0 || k.need[1] == 0) {
            // A need of 0 adds nothing, so both sums can run: need {2, 0} with three members adds
            // 6 and 0.
            free.stationary += k.need[0] * static_cast<int>(k.members.size());
            free.moving += k.need[1] * static_cast<int>(k.members.size());
        }
    return free;
}

bool find_meeting_run(const table_rotation& t, int cap, meeting_run& run)
{
    const int n = t.tables;
    auto round_at = [&](int d) { return t.round_at[static_cast<std::size_t>(((d % n) + n) % n)]; };
    auto meets = [&](int d) { return round_at(d) > 0 && round_at(d) <= cap; };
    int start = -1;
    // A run may wrap past n - 1, so it is entered at its edge; d = 0 looks back at n - 1.
    for (int d = 0; d < n && start < 0; ++d)
        if (meets(d) && !meets(d - 1))
            start = d;
    // There is no edge when no difference meets within the cap, nor when all of them do.
    if (start < 0)
        return false;
    run = meeting_run{};
    run.d0 = start;
    while (run.span < n && meets(start + run.span))
        ++run.span;
    for (int d = run.span; d < n; ++d) {
        if (meets(start + d))
            return false;
        if (round_at(start + d) == 0) {
            if (run.never >= 0)
                return false;
            // Counted from d0, so it is at least span.
            run.never = d;
        }
    }
    for (int d = 0; d < run.span; ++d) {
        const std::int64_t r = round_at(start + d);
        if (d > 0 && r * r < run.cost.back())
            return false;
        run.cost.push_back(r * r);
    }
    return true;
}
