#include "cap_heuristic.h"

#include <random>
#include <vector>

namespace {

// Compatriots of the country at `number` (other than at `except`) that the pair
// at `at` would meet after the cap.
int late_meetings(const numbering_problem& p, const std::vector<int>& numbers, int at, int except,
                  int cap)
{
    int late = 0;
    for (int k : numbers)
        if (k != except && play_in_round(*p.sched, at, k) > cap)
            ++late;
    return late;
}

}  // namespace

bool hunt_within_cap(const numbering_problem& p, owner_table& owner, int cap, std::int64_t trials,
                     std::uint64_t seed, search_clock& clock)
{
    std::vector<std::vector<int>> numbers(p.countries.size());
    for (int k = 1; k <= p.npairs; ++k)
        if (owner[at(k)] != single_owner)
            numbers[at(owner[static_cast<std::size_t>(k)])].push_back(k);
    std::int64_t late = 0;
    for (const std::vector<int>& held : numbers)
        for (std::size_t i = 0; i < held.size(); ++i)
            for (std::size_t j = i + 1; j < held.size(); ++j)
                late += play_in_round(*p.sched, held[i], held[j]) > cap ? 1 : 0;
    std::mt19937_64 random(seed);
    auto swap_numbers = [&](int a, int b) {
        const int ca = owner[at(a)], cb = owner[at(b)];
        if (ca != single_owner)
            for (int& k : numbers[at(ca)])
                k = k == a ? b : k;
        if (cb != single_owner)
            for (int& k : numbers[at(cb)])
                k = k == b ? a : k;
        owner[at(a)] = cb;
        owner[at(b)] = ca;
    };
    // The change in late meetings that swapping the pairs at a and b would make.
    auto swap_change = [&](int a, int b) {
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
    };
    std::int64_t done = 0;
    while (late > 0 && done < trials) {
        if (time_is_up(clock))
            return false;
        bool improved = false;
        for (int a = 1; a <= p.npairs && late > 0 && done < trials; ++a) {
            const group_range& range =
                p.groups[at(p.group_of[static_cast<std::size_t>(a)])];
            for (int b = a + 1; b <= range.last && late > 0; ++b) {
                const int ca = owner[at(a)],
                          cb = owner[at(b)];
                if (ca == cb)
                    continue;
                ++done;
                const std::int64_t change = swap_change(a, b);
                if (change < 0) {
                    swap_numbers(a, b);
                    late += change;
                    improved = true;
                }
            }
        }
        if (improved || late == 0)
            continue;
        // A dead end: a few random swaps within groups, then on downhill again.
        for (int kick = 0; kick < 3; ++kick) {
            const int a = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(p.npairs));
            const group_range& range =
                p.groups[at(p.group_of[static_cast<std::size_t>(a)])];
            const int b = range.first +
                          static_cast<int>(
                              random() % static_cast<std::uint64_t>(range.last - range.first + 1));
            if (a == b || owner[at(a)] == owner[at(b)])
                continue;
            late += swap_change(a, b);
            swap_numbers(a, b);
        }
    }
    return late == 0;
}
