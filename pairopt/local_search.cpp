#include "local_search.h"

#include <algorithm>
#include <tuple>

namespace {

std::int64_t square(int round) { return static_cast<std::int64_t>(round) * round; }

// A country's numbers, and for each its two latest rounds against the others (the
// partner of the latest kept), so that the country's latest round without one of
// its numbers costs one pass over the numbers, not one over every two of them.
struct held_numbers {
    std::vector<int> numbers;
    std::vector<int> first, first_with, second;
    int latest = 0;
};

void refresh(const schedule& s, held_numbers& h)
{
    const std::size_t k = h.numbers.size();
    h.first.assign(k, 0);
    h.first_with.assign(k, 0);
    h.second.assign(k, 0);
    h.latest = 0;
    for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = 0; j < k; ++j) {
            if (i == j)
                continue;
            const int r = play_in_round(s, h.numbers[i], h.numbers[j]);
            if (r > h.first[i]) {
                h.second[i] = h.first[i];
                h.first[i] = r;
                h.first_with[i] = h.numbers[j];
            } else if (r > h.second[i]) {
                h.second[i] = r;
            }
        }
    for (int r : h.first)
        h.latest = std::max(h.latest, r);
}

// The country's latest round once its number `from` moves to `to`.
int latest_after_move(const schedule& s, const held_numbers& h, int from, int to)
{
    int latest = 0;
    for (std::size_t i = 0; i < h.numbers.size(); ++i) {
        const int k = h.numbers[i];
        if (k == from)
            continue;
        latest = std::max(latest, h.first_with[i] != from ? h.first[i] : h.second[i]);
        latest = std::max(latest, play_in_round(s, k, to));
    }
    return latest;
}

}  // namespace

round_sum improve_by_swaps(const numbering_problem& p, owner_table& owner, search_clock& clock)
{
    const schedule& s = *p.sched;
    const std::size_t ncountries = p.countries.size();
    std::vector<held_numbers> held(ncountries);
    for (int k = 1; k <= p.npairs; ++k)
        if (owner[static_cast<std::size_t>(k)] != single_owner)
            held[static_cast<std::size_t>(owner[static_cast<std::size_t>(k)])].numbers.push_back(k);
    round_sum current;
    for (held_numbers& h : held) {
        refresh(s, h);
        current.round = std::max(current.round, h.latest);
        current.sum += square(h.latest);
    }
    bool improved = true;
    while (improved && !time_is_up(clock)) {
        improved = false;
        for (int a = 1; a <= p.npairs; ++a) {
            if (a % 16 == 0 && time_is_up(clock))
                break;
            const group_range& range =
                p.groups[static_cast<std::size_t>(p.group_of[static_cast<std::size_t>(a)])];
            for (int b = a + 1; b <= range.last; ++b) {
                const int ca = owner[static_cast<std::size_t>(a)],
                          cb = owner[static_cast<std::size_t>(b)];
                if (ca == cb)
                    continue;
                round_sum trial = current;
                int new_a = 0, new_b = 0;
                if (ca != single_owner) {
                    const held_numbers& h = held[static_cast<std::size_t>(ca)];
                    new_a = latest_after_move(s, h, a, b);
                    trial.sum += square(new_a) - square(h.latest);
                }
                if (cb != single_owner) {
                    const held_numbers& h = held[static_cast<std::size_t>(cb)];
                    new_b = latest_after_move(s, h, b, a);
                    trial.sum += square(new_b) - square(h.latest);
                }
                trial.round = 0;
                for (std::size_t c = 0; c < ncountries; ++c) {
                    int r = held[c].latest;
                    if (static_cast<int>(c) == ca)
                        r = new_a;
                    else if (static_cast<int>(c) == cb)
                        r = new_b;
                    trial.round = std::max(trial.round, r);
                }
                if (!better(trial, current))
                    continue;
                for (const auto& [c, from, to] : {std::tuple{ca, a, b}, std::tuple{cb, b, a}}) {
                    if (c == single_owner)
                        continue;
                    held_numbers& h = held[static_cast<std::size_t>(c)];
                    std::replace(h.numbers.begin(), h.numbers.end(), from, to);
                    refresh(s, h);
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
