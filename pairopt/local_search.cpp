#include "local_search.h"

#include <algorithm>

namespace {

// The latest round of a country's numbers with one of them, old_number, moved to new_number.
int latest_after_move(const schedule& s, const std::vector<int>& numbers, int old_number, int new_number)
{
    int latest = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int a = numbers[i] == old_number ? new_number : numbers[i];
        for (std::size_t j = i + 1; j < numbers.size(); ++j) {
            const int b = numbers[j] == old_number ? new_number : numbers[j];
            latest = std::max(latest, play_in_round(s, a, b));
        }
    }
    return latest;
}

std::int64_t square(int round) { return static_cast<std::int64_t>(round) * round; }

}  // namespace

round_sum improve_by_swaps(const numbering_problem& p, owner_table& owner, search_clock& clock)
{
    const schedule& s = *p.sched;
    const std::size_t ncountries = p.countries.size();
    std::vector<std::vector<int>> numbers(ncountries);
    for (int k = 1; k <= p.npairs; ++k)
        if (owner[static_cast<std::size_t>(k)] != single_owner)
            numbers[static_cast<std::size_t>(owner[static_cast<std::size_t>(k)])].push_back(k);
    std::vector<int> latest(ncountries);
    round_sum current;
    for (std::size_t c = 0; c < ncountries; ++c) {
        latest[c] = latest_round(s, numbers[c]);
        current.round = std::max(current.round, latest[c]);
        current.sum += square(latest[c]);
    }
    bool improved = true;
    while (improved && !time_is_up(clock)) {
        improved = false;
        for (int a = 1; a <= p.npairs; ++a) {
            if (a % 16 == 0 && time_is_up(clock))
                break;
            const group_range& range = p.groups[static_cast<std::size_t>(p.group_of[static_cast<std::size_t>(a)])];
            for (int b = a + 1; b <= range.last; ++b) {
                const int ca = owner[static_cast<std::size_t>(a)], cb = owner[static_cast<std::size_t>(b)];
                if (ca == cb)
                    continue;
                round_sum trial = current;
                int new_a = 0, new_b = 0;
                if (ca != single_owner) {
                    new_a = latest_after_move(s, numbers[static_cast<std::size_t>(ca)], a, b);
                    trial.sum += square(new_a) - square(latest[static_cast<std::size_t>(ca)]);
                }
                if (cb != single_owner) {
                    new_b = latest_after_move(s, numbers[static_cast<std::size_t>(cb)], b, a);
                    trial.sum += square(new_b) - square(latest[static_cast<std::size_t>(cb)]);
                }
                trial.round = 0;
                for (std::size_t c = 0; c < ncountries; ++c) {
                    int r = latest[c];
                    if (static_cast<int>(c) == ca)
                        r = new_a;
                    else if (static_cast<int>(c) == cb)
                        r = new_b;
                    trial.round = std::max(trial.round, r);
                }
                if (!better(trial, current))
                    continue;
                if (ca != single_owner) {
                    std::replace(numbers[static_cast<std::size_t>(ca)].begin(), numbers[static_cast<std::size_t>(ca)].end(), a, b);
                    latest[static_cast<std::size_t>(ca)] = new_a;
                }
                if (cb != single_owner) {
                    std::replace(numbers[static_cast<std::size_t>(cb)].begin(), numbers[static_cast<std::size_t>(cb)].end(), b, a);
                    latest[static_cast<std::size_t>(cb)] = new_b;
                }
                owner[static_cast<std::size_t>(a)] = cb;
                owner[static_cast<std::size_t>(b)] = ca;
                current = trial;
                improved = true;
            }
        }
    }
    return current;
}
