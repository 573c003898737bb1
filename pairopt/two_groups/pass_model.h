// The model of a round cap for the pass along the tables: the run of differences
// that the cap allows, the cost of a window by its span, and every class of
// countries with its shapes, a country's moving numbers first and its
// stationary ones after them, with a ghost where a pair may sit at the
// difference that never meets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "pairopt/core/movement.h"
#include "pairopt/core/problem.h"

// A country's shape within its window: its moving numbers first, then its
// stationary ones. A country with a single pair in one group may pair it at the
// difference that never meets: it has a second shape, with that number taken out
// of the window as a ghost, in the place that the difference gives.
struct pass_item {
    int cls = 0;
    int a = 0;  // stationary numbers in the window
    int b = 0;  // moving numbers in the window
    int ghost_m = 0;
    int ghost_s = 0;
};

// In blocks, the most pairs of a country that may start within another's moving
// block, whose stationary block then follows it: on two groups of 100 in 12
// countries of 2 to 45 pairs, blocks found 44/6684 so, 44/6712 without. Larger
// countries nested found no better and took longer.
constexpr int most_nested = 4;

// The cost of a class of which no shape fits within the cap.
constexpr std::int64_t no_shape = std::int64_t{1} << 60;

// The largest classes and wrap that a state of the pass has room for.
constexpr std::size_t most_classes = 64;
constexpr int most_wrap = 128;

struct pass_model {
    int n = 0;
    int span = 0;                    // the differences allowed: 0 .. span - 1, after the shift d0
    int d0 = 0;                      // the raw difference of the earliest round
    int wrap = 0;                    // places at the start kept for countries that wrap round
    int never = -1;                  // the shifted difference that never meets; -1 for none
    std::vector<std::int64_t> cost;  // per span of a window: its latest round, squared
    std::vector<int> mult;           // countries per class
    std::vector<int> origin;         // per class: the problem's class
    std::vector<std::pair<int, int>> need;  // per class: its stationary and moving pairs
    std::vector<pass_item> items;           // windowed shapes
    int ghosted = 0;  // countries that could pair two numbers at the never-meeting difference
    std::vector<std::int64_t> least;  // per class: the least cost of one country
    int free_m = 0;                   // moving places of pairs that meet no compatriot
    int free_s = 0;
    int opening = -1;     // the class of which one country starts at the first table
    bool blocks = false;  // each country on consecutive tables in each group, ghosts ahead
};

// The bytes of a state's places kept for the countries that wrap round: a bit
// for the moving and one for the stationary place of each of the first tables.
inline std::size_t kept_bytes(const pass_model& m)
{
    return static_cast<std::size_t>(2 * m.wrap + 7) / 8;
}

// The model of the cap; false when the pass does not cover it.
bool make_model(const numbering_problem& p, const table_rotation& t, int cap, bool blocks,
                pass_model& m);
