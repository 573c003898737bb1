// One try of the search: a complete numbering built by a randomized greedy
// construction, one country at a time, and its score.
//
// Countries are taken in the order of a random weight that puts larger countries
// first; a country's pairs are placed in random order, each on a free number of its
// group's range whose latest round against the compatriots already placed is
// lowest, at random among those, exact ties to the lowest number.
#pragma once

#include <cstdint>
#include <vector>

#include "common/score.h"
#include "random.h"
#include "roster.h"
#include "schedule.h"

// What a try works in: allocated once for the run, so that a try allocates nothing.
struct numbering_state {
    const schedule* sched = nullptr;
    roster* pairs = nullptr;
    random_generator random;
    // The pairs of the country being placed, in placing order.
    pair* pair_order[max_country_pairs] = {};
    int n_pair_order = 0;
    // Per pair number - 1, for the country being placed: the latest round against
    // the compatriots placed so far, or the largest value of the type for a number
    // that holds a pair. 16-bit marks go with a narrow meeting table, 64-bit ones
    // with a wide one.
    std::vector<std::int16_t> narrow_latest;
    std::vector<std::int64_t> wide_latest;
    // The same marks for the try as a whole: per pair number - 1, the largest
    // value of the type for a number that holds a pair, 0 for a free one.
    std::vector<std::int16_t> narrow_taken;
    std::vector<std::int64_t> wide_taken;
};

// Ties the state to a schedule and a roster whose numberings exist (init_numbering),
// and seeds its generator.
void start_numbering(numbering_state& t, const schedule& s, roster& r, std::uint64_t seed);

// The start of a try: every pair number free.
void begin_try(numbering_state& t);

// Sets every country's weight, (random mod 1000 + 4000) times its number of
// pairs, and sorts country_refs by descending weight.
void order_countries(numbering_state& t);

// The order of the country sort: the second entry's weight against the first's,
// so that a negative result puts the first entry first (descending weight).
int compare_country_ref(const country_ref& a, const country_ref& b);

// Fills pair_order with the country's pairs in random order (every order equally
// likely). A country of more than 50 pairs stops with "Too many pairs in a country".
void order_pairs(numbering_state& t, const country& c);

// Places the pairs of pair_order on free numbers of the try begun with begin_try
// and returns the country's latest round. It stops early, with the round reached, as soon as the
// try (so_far plus this country) can no longer beat the limit. A pair whose range has no free
// number stops with "no place for pair in number_pars".
std::int64_t number_pairs(numbering_state& t, score so_far, score limit);

// One try: empties currentnumbering, orders the countries, places them all and
// returns the score. A try abandoned because it cannot beat the limit returns a
// score that does not beat it, with currentnumbering partly filled.
score numbering_try(numbering_state& t, score limit);
