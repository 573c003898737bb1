// One try of the search: a complete numbering built by a randomized greedy
// construction, one country at a time, and its score.
//
// Countries are taken in the order of a random weight that puts larger countries
// first; a country's pairs are placed in random order, each on a free number of its
// group's range whose latest round against the compatriots already placed is
// lowest, at random among those, exact ties to the lowest number.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "random.h"
#include "roster.h"
#include "schedule.h"

// The score of a numbering: its round, the latest round in which two compatriots
// meet (0 when none ever do), then its sum, the sum over the countries of the
// square of each country's latest round. Lower is better, round first.
struct score {
    std::int64_t round = 0;
    std::int64_t sum = 0;
};

inline bool score_beats(score a, score b)
{
    return a.round < b.round || (a.round == b.round && a.sum < b.sum);
}

// A limit that every finished try beats.
constexpr score no_limit{std::numeric_limits<std::int64_t>::max(),
                         std::numeric_limits<std::int64_t>::max()};

struct pair_order_entry {
    struct pair* pair = nullptr;
    std::int32_t key = 0;  // random; the pairs are placed by descending key
};

// What a try works in: allocated once for the run, so that a try allocates nothing.
struct numbering_state {
    const schedule* sched = nullptr;
    roster* pairs = nullptr;
    random_generator random;
    // The pairs of the country being placed, in placing order.
    pair_order_entry pair_order[max_country_pairs];
    int n_pair_order = 0;
    // Per pair number, for the country being placed: the latest round against the
    // compatriots placed so far, or `taken` for a number that holds a pair.
    std::vector<std::uint32_t> latest;
    // Per pair number: `taken` or 0, for this try.
    std::vector<std::uint32_t> occupied;
};

// Above every round that the meeting table can hold.
constexpr std::uint32_t taken = std::numeric_limits<std::uint32_t>::max();

// Ties the state to a schedule and a roster whose numberings exist (init_numbering),
// and seeds its generator.
void start_numbering(numbering_state& t, const schedule& s, roster& r, std::uint64_t seed);

// Orders of the sort: the second entry's key or weight against the first's, so that
// a negative result puts the first entry first (descending order).
int compare_pair(const pair_order_entry& a, const pair_order_entry& b);
int compare_country_ref(const country_ref& a, const country_ref& b);

// Fills pair_order with the country's pairs in random order. A country of more
// than 50 pairs stops with "Too many pairs in a country".
void order_pairs(numbering_state& t, const country& c);

// Places the pairs of pair_order in currentnumbering and returns the country's
// latest round. It stops early, with the round reached, as soon as the try (so_far
// plus this country) can no longer beat the limit. A pair whose range has no free
// number stops with "no place for pair in number_pars".
std::int64_t number_pairs(numbering_state& t, score so_far, score limit);

// One try: empties currentnumbering, orders the countries, places them all and
// returns the score. A try abandoned because it cannot beat the limit returns a
// score that does not beat it, with currentnumbering partly filled.
score numbering_try(numbering_state& t, score limit);
