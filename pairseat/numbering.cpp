#include "numbering.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/index.h"
#include "common/subr.h"
#include "latest_rounds.h"

void start_numbering(numbering_state& t, const schedule& s, roster& r, std::uint64_t seed)
{
    t.sched = &s;
    t.pairs = &r;
    seed_random(t.random, seed);
    t.n_pair_order = 0;
    const std::size_t entries = mark_entries(r.totalpairs);
    if (s.narrow_meet) {
        t.narrow_latest.assign(entries, 0);
        t.narrow_taken.assign(entries, 0);
    } else {
        t.wide_latest.assign(entries, 0);
        t.wide_taken.assign(entries, 0);
    }
}

int compare_country_ref(const country_ref& a, const country_ref& b)
{
    return (b.weight > a.weight) - (b.weight < a.weight);
}

void order_pairs(numbering_state& t, const country& c)
{
    if (c.npairs > max_country_pairs)
        error("Too many pairs in a country");
    // Each pair in turn goes to a random place among those so far, and the pair
    // that stood there moves to the end: a random order without a sort.
    random_generator random = t.random;
    int k = 0;
    for (pair* p = c.pairs; p != nullptr; p = p->next, ++k) {
        const int place = random_below(random, k + 1);
        t.pair_order[k] = t.pair_order[place];
        t.pair_order[place] = p;
    }
    t.random = random;
    t.n_pair_order = k;
}

namespace {

template <typename cell, typename mark>
std::int64_t place_pairs(numbering_state& t, mark* latest, mark* occupied, const cell* table,
                         score so_far, score limit)
{
    constexpr mark taken = std::numeric_limits<mark>::max();
    roster& r = *t.pairs;
    const int n = r.totalpairs;

    // Only the numbers of the country's own groups can receive its pairs, so the
    // latest rounds are kept for that span alone; a new country starts from 0 on
    // every free number.
    int low = n, high = -1;
    for (int i = 0; i < t.n_pair_order; ++i) {
        low = std::min(low, t.pair_order[i]->first - 1);
        high = std::max(high, t.pair_order[i]->last - 1);
    }
    if (low <= high)
        std::memcpy(latest + low, occupied + low, at(high - low + 1) * sizeof *latest);

    mark result = 0;
    for (int i = 0; i < t.n_pair_order; ++i) {
        pair* p = t.pair_order[i];
        const int first = p->first - 1, last = p->last - 1;
        const mark lowest = lowest_round(latest, first, last);
        if (lowest == taken)
            error("no place for pair in number_pars");
        random_generator random = t.random;  // kept in registers over the draws
        const int chosen = pick_number(latest, first, last, lowest, random);
        t.random = random;
        r.currentnumbering[at(chosen) + 1] = p;
        latest[chosen] = taken;
        occupied[chosen] = taken;
        if (lowest > result) {
            result = lowest;
            if (!score_beats(with_country(so_far, result), limit))
                return result;
        }
        // The compatriots still to come now also meet this pair: one row of the
        // meeting table over the span. Taken numbers keep their mark.
        if (i + 1 < t.n_pair_order)
            raise_rounds(latest, table + at(chosen) * at(n), low, high, n);
    }
    return result;
}

}  // namespace

std::int64_t number_pairs(numbering_state& t, score so_far, score limit)
{
    const schedule& s = *t.sched;
    if (s.narrow_meet)
        return place_pairs(t, t.narrow_latest.data(), t.narrow_taken.data(), s.narrow_meet.get(),
                           so_far, limit);
    return place_pairs(t, t.wide_latest.data(), t.wide_taken.data(), s.wide_meet.get(), so_far,
                       limit);
}

void begin_try(numbering_state& t)
{
    clear_numbering(*t.pairs);
    std::fill(t.narrow_taken.begin(), t.narrow_taken.end(), 0);
    std::fill(t.wide_taken.begin(), t.wide_taken.end(), 0);
}

void order_countries(numbering_state& t)
{
    roster& r = *t.pairs;
    country_ref* refs = r.country_refs;
    for (int i = 0; i < r.ncountries; ++i)
        refs[i].weight = (random_value(t.random) % 1000 + 4000) *
                         static_cast<std::int64_t>(refs[i].country->npairs);
    // The table stands as the previous try left it, sorted but for the random part
    // of the weights, so an insertion sort has little to move.
    for (int i = 1; i < r.ncountries; ++i) {
        const country_ref moving = refs[i];
        int j = i;
        for (; j > 0 && compare_country_ref(moving, refs[j - 1]) < 0; --j)
            refs[j] = refs[j - 1];
        refs[j] = moving;
    }
}

score numbering_try(numbering_state& t, score limit)
{
    begin_try(t);
    order_countries(t);
    const roster& r = *t.pairs;
    score result;
    for (int i = 0; i < r.ncountries; ++i) {
        order_pairs(t, *r.country_refs[i].country);
        result = with_country(result, number_pairs(t, result, limit));
        // Rounds and sums only grow as countries are added: once the try cannot
        // beat the limit, the remaining countries are not placed.
        if (!score_beats(result, limit))
            break;
    }
    return result;
}
