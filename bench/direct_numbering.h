// The numbering try read directly, for comparison only: every free candidate of a
// pair's range scans all pair numbers for compatriots, through play_in_round, with
// 32-bit scores and the abandon on the round alone.
#pragma once

#include <algorithm>

#include "pairseat/numbering.h"

// Draws one random numbering and scores it. A try clears the roster's numbering, sorts the
// countries by randomly scaled weights, then takes them one at a time: their pairs are shuffled
// into pair_order and numbered in that order. The table currentnumbering is the state shared
// between the steps, so each choice depends on the pairs placed before it.
struct direct_order_entry {
    struct pair* pair = nullptr;
    std::int32_t key = 0;  // random; the pairs are placed by descending key
};

struct direct_numbering {
    const schedule* sched = nullptr;
    roster* pairs = nullptr;
    random_generator random;
    direct_order_entry pair_order[max_country_pairs];
    int n_pair_order = 0;
};

// Returns 0 when no compatriot holds a number yet, so a country's first pair sees every free
// number as equal on rounds.
inline int direct_play_last_round(const direct_numbering& t, int j, const pair& p)
{
    const roster& r = *t.pairs;
    int latest = 0;
    for (int k = 1; k <= r.totalpairs; ++k) {
        const pair* q = r.currentnumbering[static_cast<std::size_t>(k)];
        if (q != nullptr && q->country == p.country)
            latest = std::max(latest, play_in_round(*t.sched, j, k));
    }
    return latest;
}

inline int direct_number_pairs(direct_numbering& t)
{
    roster& r = *t.pairs;
    int result = 0;
    for (int i = 0; i < t.n_pair_order; ++i) {
        pair* p = t.pair_order[i].pair;
        int best = 1000000, chosen = 0;
        for (int j = p->first; j <= p->last; ++j) {
            if (r.currentnumbering[static_cast<std::size_t>(j)] != nullptr)
                continue;
            // The round outweighs the random part, which only breaks ties: round 7 with a draw of
            // 412 gives 7412, and dividing by 1000 gives back 7.
            const int candidate =
                1000 * direct_play_last_round(t, j, *p) + random_value(t.random) % 1000;
            if (candidate < best) {
                best = candidate;
                chosen = j;
            }
        }
        r.currentnumbering[static_cast<std::size_t>(chosen)] = p;
        result = std::max(result, best / 1000);
    }
    return result;
}

inline void direct_order_pairs(direct_numbering& t, const country& c)
{
    int k = 0;
    for (pair* p = c.pairs; p != nullptr; p = p->next)
        t.pair_order[k++] = {p, random_value(t.random)};
    std::sort(
        t.pair_order, t.pair_order + k,
        [](const direct_order_entry& a, const direct_order_entry& b) { return b.key < a.key; });
    t.n_pair_order = k;
}

inline void direct_numbering_try(direct_numbering& t, int& round, int& sum, int limit)
{
    roster& r = *t.pairs;
    clear_numbering(r);
    country_ref* refs = r.country_refs;
    // The factor spans 4000 to 4999 for remainders 0 to 999, so countries of similar size can
    // change places between tries: 5 pairs weigh at most 24995, 6 pairs at least 24000.
    for (int i = 0; i < r.ncountries; ++i)
        refs[i].weight =
            (random_value(t.random) % 1000 + 4000) * std::int64_t{refs[i].country->npairs};
    std::sort(refs, refs + r.ncountries, [](const country_ref& a, const country_ref& b) {
        return compare_country_ref(a, b) < 0;
    });
    round = 0;
    sum = 0;
    for (int i = 0; i < r.ncountries; ++i) {
        direct_order_pairs(t, *refs[i].country);
        const int b = direct_number_pairs(t);
        if (b > round) {
            round = b;
            // On this exit round already holds the value above the limit, while sum lacks this
            // country's square.
            if (b > limit)
                return;
        }
        sum += b * b;
    }
}
