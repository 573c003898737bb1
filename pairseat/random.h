// The pseudo-random generator of the search: small and fast, since a try draws a
// value for nearly every free pair number it considers. Each draw gives a value in
// 0..2^31-1. The exact sequence is nobody's business; a fixed seed repeats it.
#pragma once

#include <cstdint>

struct random_generator {
    std::uint64_t s[4] = {1, 2, 3, 4};  // xoshiro256+ state, never all zero
};

// Spreads the seed over the state with splitmix64, so that nearby seeds (calendar
// seconds) start far apart.
inline void seed_random(random_generator& g, std::uint64_t seed)
{
    for (std::uint64_t& word : g.s) {
        seed += 0x9e3779b97f4a7c15u;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        word = z ^ (z >> 31);
    }
}

inline std::uint64_t rotate_left(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The next value, 0..2^31-1: the top 31 bits of xoshiro256+, its best bits.
inline std::int32_t random_value(random_generator& g)
{
    std::uint64_t* s = g.s;
    const std::uint64_t result = s[0] + s[3];
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotate_left(s[3], 45);
    return static_cast<std::int32_t>(result >> 33);
}

// A value in 0..bound-1, for 1 <= bound <= 2^31, from one draw.
inline int random_below(random_generator& g, int bound)
{
    return static_cast<int>(
        (static_cast<std::uint64_t>(random_value(g)) * static_cast<std::uint64_t>(bound)) >> 31);
}
