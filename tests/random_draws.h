// Draws for the generated fields of the tests. The suite's own generator
// (pairseat/random.h) gives a seed the same field, and a threshold the same truth,
// on every standard library and compiler.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "pairseat/random.h"

inline random_generator seeded_generator(std::uint64_t seed)
{
    random_generator g;
    seed_random(g, seed);
    return g;
}

// A value in 0..bound-1.
inline int draw_below(random_generator& g, int bound) { return random_below(g, bound); }

// The entries in an order drawn at random, every order alike likely (Fisher and Yates).
template <typename T>
void shuffle_entries(std::vector<T>& entries, random_generator& g)
{
    for (std::size_t i = entries.size(); i > 1; --i)
        std::swap(entries[i - 1],
                  entries[static_cast<std::size_t>(random_below(g, static_cast<int>(i)))]);
}
// The standard library's shuffle, whose orders differ between libraries: only for
// the rosters of the benchmark (bench/pairopt_bench.cpp), whose fields stay those
// its figures were measured on. No test draws through it.
template <typename T>
void shuffle_entries(std::vector<T>& entries, std::mt19937& rng)
{
    std::shuffle(entries.begin(), entries.end(), rng);
}
