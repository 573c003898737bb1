#include "cap_heuristic.h"

#include <random>
#include <vector>

namespace {

// Compatriots of the country at `number` (other than at `except`) that the pair
// at `at` would meet after the cap.
int late_meetings(const numbering_problem& p, const std::vector<int>& numbers, int at, int except,
                  int cap)
{
    const schedule& s = *p.sched;
    int late = 0;
    for (int k : numbers)
        if (k != except && play_in_round(s, at, k) > cap)
            ++late;
    return late;
}

// The numbering under the hunt, and the numbers of every country in it.
struct hunt {
    const numbering_problem* problem = nullptr;
    owner_table* owner = nullptr;
    std::vector<std::vector<int>> numbers;  // per country
    int cap = 0;
    std::int64_t late = 0;  // compatriots meeting after the cap
};

std::int64_t late_in_all(const hunt& h)
{
    std::int64_t late = 0;
    for (const std::vector<int>& held : h.numbers)
        for (std::size_t i = 0; i < held.size(); ++i)
            for (std::size_t j = i + 1; j < held.size(); ++j)
                late += play_in_round(*h.problem->sched, held[i], held[j]) > h.cap ? 1 : 0;
    return late;
}

void swap_numbers(hunt& h, int a, int b)
{
    owner_table& owner = *h.owner;
    const int ca = owner[at(a)], cb = owner[at(b)];
    if (ca != single_owner)
        for (int& k : h.numbers[at(ca)])
            k = k == a ? b : k;
    if (cb != single_owner)
        for (int& k : h.numbers[at(cb)])
            k = k == b ? a : k;
    owner[at(a)] = cb;
    owner[at(b)] = ca;
}

// The change in late meetings that swapping the pairs at a and b would make.
std::int64_t swap_change(const numbering_problem& p, const owner_table& owner,
                         const std::vector<std::vector<int>>& numbers, int cap, int a, int b)
{
    const int ca = owner[at(a)], cb = owner[at(b)];
    std::int64_t change = 0;
    if (ca != single_owner) {
        const std::vector<int>& held = numbers[at(ca)];
        change += late_meetings(p, held, b, a, cap) - late_meetings(p, held, a, a, cap);
    }
    if (cb != single_owner) {
        const std::vector<int>& held = numbers[at(cb)];
        change += late_meetings(p, held, a, b, cap) - late_meetings(p, held, b, b, cap);
    }
    return change;
}

// One pass over every two numbers of a group, making each swap that lowers the
// late meetings; counts the swaps weighed in done. True when some swap was made.
bool downhill_pass(hunt& h, std::int64_t& done, std::int64_t trials)
{
    const numbering_problem& p = *h.problem;
    const owner_table& owner = *h.owner;
    bool improved = false;
    std::int64_t late = h.late;  // kept in a register over the pass
    for (int a = 1; a <= p.npairs && late > 0 && done < trials; ++a) {
        const group_range& range = p.groups[at(p.group_of[at(a)])];
        for (int b = a + 1; b <= range.last && late > 0; ++b) {
            if (owner[at(a)] == owner[at(b)])
                continue;
            ++done;
            const std::int64_t change = swap_change(p, owner, h.numbers, h.cap, a, b);
            if (change < 0) {
                swap_numbers(h, a, b);
                late += change;
                improved = true;
            }
        }
    }
    h.late = late;
    return improved;
}

// A dead end: a few random swaps within groups.
void kick(hunt& h, std::mt19937_64& random)
{
    const numbering_problem& p = *h.problem;
    for (int kicks = 0; kicks < 3; ++kicks) {
        const int a = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(p.npairs));
        const group_range& range = p.groups[at(p.group_of[at(a)])];
        const int b =
            range.first +
            static_cast<int>(random() % static_cast<std::uint64_t>(range.last - range.first + 1));
        if (a == b || (*h.owner)[at(a)] == (*h.owner)[at(b)])
            continue;
        h.late += swap_change(p, *h.owner, h.numbers, h.cap, a, b);
        swap_numbers(h, a, b);
    }
}

}  // namespace

bool hunt_within_cap(const numbering_problem& p, owner_table& owner, int cap, std::int64_t trials,
                     std::uint64_t seed, search_clock& clock)
{
    hunt h{&p, &owner, numbers_per_country(p, owner), cap, 0};
    h.late = late_in_all(h);
    std::mt19937_64 random(seed);
    std::int64_t done = 0;
    while (h.late > 0 && done < trials) {
        if (time_is_up(clock))
            return false;
        // Downhill while a swap helps, then a kick out of the dead end.
        if (!downhill_pass(h, done, trials) && h.late > 0)
            kick(h, random);
    }
    return h.late == 0;
}
