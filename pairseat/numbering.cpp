#include "numbering.h"

#include <algorithm>
#include <cstring>

#include "subr.h"

namespace {

// Sums of squared rounds stay exact far beyond any schedule that fits in memory;
// past 2^63 - 1 they stay there rather than wrap.
std::int64_t add_square(std::int64_t sum, std::int64_t round)
{
    const std::int64_t square = round * round;  // round < 2^31, so this fits
    return sum > std::numeric_limits<std::int64_t>::max() - square
               ? std::numeric_limits<std::int64_t>::max()
               : sum + square;
}

score with_country(score so_far, std::int64_t latest)
{
    return {std::max(so_far.round, latest), add_square(so_far.sum, latest)};
}

std::size_t at(int number) { return static_cast<std::size_t>(number); }

}  // namespace

void start_numbering(numbering_state& t, const schedule& s, roster& r, std::uint64_t seed)
{
    t.sched = &s;
    t.pairs = &r;
    seed_random(t.random, seed);
    t.n_pair_order = 0;
    t.latest.assign(at(r.totalpairs) + 1, 0);
    t.occupied.assign(at(r.totalpairs) + 1, 0);
}

int compare_pair(const pair_order_entry& a, const pair_order_entry& b)
{
    return (b.key > a.key) - (b.key < a.key);
}

int compare_country_ref(const country_ref& a, const country_ref& b)
{
    return (b.weight > a.weight) - (b.weight < a.weight);
}

void order_pairs(numbering_state& t, const country& c)
{
    if (c.npairs > max_country_pairs)
        error("Too many pairs in a country");
    int k = 0;
    for (pair* p = c.pairs; p != nullptr; p = p->next)
        t.pair_order[k++] = {p, random_value(t.random)};
    std::sort(t.pair_order, t.pair_order + k, [](const pair_order_entry& a, const pair_order_entry& b) {
        return compare_pair(a, b) < 0;
    });
    t.n_pair_order = k;
}

std::int64_t number_pairs(numbering_state& t, score so_far, score limit)
{
    roster& r = *t.pairs;
    std::uint32_t* latest = t.latest.data();
    std::uint32_t* occupied = t.occupied.data();

    // Only the numbers of the country's own groups can receive its pairs, so the
    // latest rounds are kept for that span alone; a new country starts from 0 on
    // every free number.
    int low = r.totalpairs + 1, high = 0;
    for (int i = 0; i < t.n_pair_order; ++i) {
        low = std::min(low, t.pair_order[i].pair->first);
        high = std::max(high, t.pair_order[i].pair->last);
    }
    if (low <= high)
        std::memcpy(latest + low, occupied + low, at(high - low + 1) * sizeof *latest);

    std::uint32_t result = 0;
    for (int i = 0; i < t.n_pair_order; ++i) {
        pair* p = t.pair_order[i].pair;
        std::uint32_t lowest = taken;
        for (int j = p->first; j <= p->last; ++j)
            lowest = std::min(lowest, latest[j]);
        if (lowest == taken)
            error("no place for pair in number_pars");
        // Among the numbers at the lowest latest round the lowest random part wins,
        // an exact tie the lowest number; numbers at a later round never would.
        int chosen = 0;
        std::int32_t best = 1000;
        for (int j = p->first; j <= p->last; ++j) {
            if (latest[j] != lowest)
                continue;
            const std::int32_t part = random_value(t.random) % 1000;
            if (part < best) {
                best = part;
                chosen = j;
            }
        }
        r.currentnumbering[at(chosen)] = p;
        occupied[chosen] = taken;
        latest[chosen] = taken;
        if (lowest > result) {
            result = lowest;
            if (!score_beats(with_country(so_far, result), limit))
                return result;
        }
        if (i + 1 == t.n_pair_order)
            break;
        // The compatriots still to come now also meet this pair: one row of the
        // meeting table over the span.
        const std::int32_t* row = meeting_row(*t.sched, chosen) - 1;
        for (int j = low; j <= high; ++j)
            latest[j] = std::max(latest[j], static_cast<std::uint32_t>(row[j]));
    }
    return result;
}

score numbering_try(numbering_state& t, score limit)
{
    roster& r = *t.pairs;
    clear_numbering(r);
    std::fill(t.occupied.begin(), t.occupied.end(), 0);

    country_ref* refs = r.country_refs;
    for (int i = 0; i < r.ncountries; ++i)
        refs[i].weight = (random_value(t.random) % 1000 + 4000) * static_cast<std::int64_t>(refs[i].country->npairs);
    std::sort(refs, refs + r.ncountries, [](const country_ref& a, const country_ref& b) {
        return compare_country_ref(a, b) < 0;
    });

    score result;
    for (int i = 0; i < r.ncountries; ++i) {
        order_pairs(t, *refs[i].country);
        result = with_country(result, number_pairs(t, result, limit));
        // Rounds and sums only grow as countries are added: once the try cannot
        // beat the limit, the remaining countries are not placed.
        if (!score_beats(result, limit))
            break;
    }
    return result;
}
