// The ways for the countries of a two-group movement to hold their numbers
// within a round cap, for the bound of the windows (window_bound.h): per way its
// cost and, at every cut of the tables, the least and the most of its numbers
// that lie within the cut; and the ways dropped that cannot fit beside the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pairopt/core/movement.h"
#include "pairopt/core/problem.h"

// The places of a window lie on the tables unrolled past the last one: position
// q stands for the place q mod n, so that a window that wraps round stays whole.
// The cuts of a frame that starts at place f take the places f, f + 1, ... mod n.
struct bound_model {
    int n = 0;
    meeting_run run;
    int frame = 0;
    int cuts = 0;  // 0 .. n - 2: the last cut would hold every place
    std::size_t rows() const { return 2 * static_cast<std::size_t>(cuts); }
};

// The places of a row's cut.
inline int places_of(std::size_t row) { return static_cast<int>(row / 2) + 1; }

// The ways for a country, or for several alike, to hold their numbers: per way
// its cost, and per cut and group (row 2k for the moving group, 2k + 1 for the
// stationary one) the least and the most of its numbers that can lie within
// the cut, `rows` counts a way, end to end.
struct option_set {
    std::size_t rows = 0;
    std::vector<std::int64_t> cost;
    std::vector<std::int16_t> lo;
    std::vector<std::int16_t> hi;
    int countries = 0;
    std::size_t size() const { return cost.size(); }
    const std::int16_t* lo_of(std::size_t i) const { return lo.data() + i * rows; }
    const std::int16_t* hi_of(std::size_t i) const { return hi.data() + i * rows; }
};

// The options of every class with pairs in both groups, `opening`'s one country
// apart with its window at place 0, and of the pairs that meet no compatriot.
std::vector<option_set> window_sets(const numbering_problem& p, const bound_model& b,
                                    const country_class* opening);

// Drops the options that cannot fit whatever the other countries do: at some
// cut they hold more numbers than the places leave beside the fewest that the
// others hold, or fewer than the places need beside the most. Again until no
// more drop, or a set has none left. Every set has options to begin with.
void prune_options(std::vector<option_set>& sets, std::size_t rows);
