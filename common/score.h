// The score of a numbering, shared by every program that numbers pairs: its round,
// the latest round in which two compatriots meet (0 when none ever do), then its
// sum, the sum over the countries of the square of each country's latest round.
// Lower is better, round first.
//
// A sum that would pass 2^63 - 1 (rounds in the hundreds of millions, many
// countries) stays there rather than wrap: it is then a lower bound of the true sum,
// and scores held there compare equal.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

struct score {
    std::int64_t round = 0;
    std::int64_t sum = 0;
};

constexpr std::int64_t most_sum_value = std::numeric_limits<std::int64_t>::max();

// A limit that every finished numbering beats.
constexpr score no_limit{std::numeric_limits<std::int64_t>::max(), most_sum_value};

inline bool score_beats(score a, score b)
{
    return a.round < b.round || (a.round == b.round && a.sum < b.sum);
}

inline bool operator==(score a, score b) { return a.round == b.round && a.sum == b.sum; }

// a + b, held at the largest or the least value of the type instead of wrapping.
inline std::int64_t saturating_add(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? most_sum_value : std::numeric_limits<std::int64_t>::min();
    return sum;
}

// a * b for a, b >= 0, held at 2^63 - 1.
inline std::int64_t saturating_times(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return most_sum_value;
    return product;
}

// The square of a round, which always fits: rounds stay below 2^31.
inline std::int64_t square(std::int64_t round) { return round * round; }

// The score with one more country, whose latest round is `latest`.
inline score with_country(score so_far, std::int64_t latest)
{
    return {so_far.round > latest ? so_far.round : latest,
            saturating_add(so_far.sum, square(latest))};
}

// True when the sum stands at its largest value, where it may have been held.
inline bool sum_saturated(score s) { return s.sum == most_sum_value; }

// "R/S": a score as every report line and sheet of the suite writes it.
inline std::string score_text(score s)
{
    return std::to_string(s.round) + "/" + std::to_string(s.sum);
}
