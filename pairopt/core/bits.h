// Sets of pair numbers as rows of 64-bit words: bit k of a row stands for pair
// number k, so a row of a field of n pairs takes (n + 1 + 63) / 64 words.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

using bit_word = std::uint64_t;

inline std::size_t words_for(int npairs) { return (static_cast<std::size_t>(npairs) + 64) / 64; }

inline bool has_bit(const bit_word* row, int k)
{
    const auto u = static_cast<unsigned>(k);
    return (row[u / 64] >> (u % 64)) & 1;
}
inline void set_bit(bit_word* row, int k)
{
    const auto u = static_cast<unsigned>(k);
    row[u / 64] |= bit_word{1} << (u % 64);
}
inline void clear_bit(bit_word* row, int k)
{
    const auto u = static_cast<unsigned>(k);
    row[u / 64] &= ~(bit_word{1} << (u % 64));
}

inline bool disjoint(const bit_word* a, const bit_word* b, std::size_t words)
{
    for (std::size_t i = 0; i < words; ++i)
        if (a[i] & b[i])
            return false;
    return true;
}

// The lowest set bit at position from or above, up to and including to; -1 if none.
inline int next_bit(const bit_word* row, int from, int to)
{
    if (from > to)
        return -1;
    auto i = static_cast<std::size_t>(from) / 64;
    bit_word w = row[i] & (~bit_word{0} << (static_cast<unsigned>(from) % 64));
    const auto last = static_cast<std::size_t>(to) / 64;
    while (w == 0) {
        if (++i > last)
            return -1;
        w = row[i];
    }
    const int k = static_cast<int>(i * 64) + std::countr_zero(w);
    return k <= to ? k : -1;
}

// The numbers of both rows from position from up to and including to.
inline int count_both(const bit_word* a, const bit_word* b, int from, int to)
{
    if (from > to)
        return 0;
    const auto lo = static_cast<std::size_t>(from), hi = static_cast<std::size_t>(to);
    int count = 0;
    for (std::size_t i = lo / 64; i <= hi / 64; ++i) {
        bit_word w = a[i] & b[i];
        if (i == lo / 64)
            w &= ~bit_word{0} << (lo % 64);
        if (i == hi / 64 && hi % 64 != 63)
            w &= (bit_word{1} << (hi % 64 + 1)) - 1;
        count += std::popcount(w);
    }
    return count;
}

// The set bits from position from up to and including to.
inline int count_bits(const bit_word* row, int from, int to)
{
    return count_both(row, row, from, to);
}

// The numbers of both rows.
inline int count_both(const bit_word* a, const bit_word* b, std::size_t words)
{
    int count = 0;
    for (std::size_t i = 0; i < words; ++i)
        count += std::popcount(a[i] & b[i]);
    return count;
}
