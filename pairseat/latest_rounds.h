// The marks of one country's placing: for every pair number (index number - 1),
// the latest round in which it meets a compatriot placed so far, or the largest
// value of the mark type for a number that holds a pair. These are the loops that
// every pair of every try runs over its group's range, so 16-bit marks have their
// own forms that take eight numbers at a time. Those read and write whole
// eight-number blocks from index 0 on, so that a block written by one loop is read
// back whole by the next; mark tables are therefore allocated in whole blocks.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "random.h"

constexpr int mark_block = 8;

// Entries of a mark table for n numbers: whole blocks.
inline std::size_t mark_entries(int n)
{
    return (static_cast<std::size_t>(n) + mark_block - 1) / mark_block * mark_block;
}

// The lowest latest round among the indices first..last.
template <typename mark>
mark lowest_round(const mark* latest, int first, int last)
{
    mark lowest = std::numeric_limits<mark>::max();
    for (int j = first; j <= last; ++j)
        lowest = std::min(lowest, latest[j]);
    return lowest;
}

// Among the indices first..last at the latest round `lowest`, the one with the
// lowest random part (the next value of the generator mod 1000), an exact tie to
// the lower index. Indices at a later round could never win, so they draw nothing.
template <typename mark>
int pick_number(const mark* latest, int first, int last, mark lowest, random_generator& random)
{
    int chosen = first;
    std::int32_t best = 1000;
    for (int j = first; j <= last; ++j) {
        if (latest[j] != lowest)
            continue;
        const std::int32_t part = random_value(random) % 1000;
        if (part < best) {
            best = part;
            chosen = j;
        }
    }
    return chosen;
}

// Raises the marks of indices low..high to the rounds of a row of the meeting
// table (entry j for index j), in which n cells are readable.
template <typename mark, typename cell>
void raise_rounds(mark* latest, const cell* row, int low, int high, int /*n*/)
{
    for (int j = low; j <= high; ++j)
        latest[j] = std::max(latest[j], static_cast<mark>(row[j]));
}

#if defined(__SSE2__)

namespace block_detail {

inline __m128i load_block(const std::int16_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline int block_start(int j) { return j / mark_block * mark_block; }

}  // namespace block_detail

template <>
inline std::int16_t lowest_round(const std::int16_t* latest, int first, int last)
{
    using namespace block_detail;
    std::int16_t lowest = std::numeric_limits<std::int16_t>::max();
    int j = first;
    // The numbers before the first whole block, one at a time.
    for (; j <= last && j % mark_block != 0; ++j)
        lowest = std::min(lowest, latest[j]);
    __m128i low8 = _mm_set1_epi16(lowest);
    for (; last - j >= mark_block - 1; j += mark_block)
        low8 = _mm_min_epi16(low8, load_block(latest + j));
    low8 = _mm_min_epi16(low8, _mm_shuffle_epi32(low8, 0x4e));
    low8 = _mm_min_epi16(low8, _mm_shuffle_epi32(low8, 0xb1));
    low8 = _mm_min_epi16(low8, _mm_shufflelo_epi16(low8, 0xb1));
    lowest = static_cast<std::int16_t>(_mm_cvtsi128_si32(low8));
    for (; j <= last; ++j)
        lowest = std::min(lowest, latest[j]);
    return lowest;
}

template <>
inline int pick_number(const std::int16_t* latest, int first, int last, std::int16_t lowest,
                       random_generator& random)
{
    using namespace block_detail;
    int chosen = first;
    std::int32_t best = 1000;
    auto consider = [&](int j) {
        const std::int32_t part = random_value(random) % 1000;
        if (part < best) {
            best = part;
            chosen = j;
        }
    };
    int j = first;
    for (; j <= last && j % mark_block != 0; ++j)
        if (latest[j] == lowest)
            consider(j);
    const __m128i wanted = _mm_set1_epi16(lowest);
    for (; last - j >= mark_block - 1; j += mark_block) {
        // Two bits of the mask per number: keep the low one.
        auto hits = static_cast<unsigned>(
                        _mm_movemask_epi8(_mm_cmpeq_epi16(load_block(latest + j), wanted))) &
                    0x5555u;
        for (; hits != 0; hits &= hits - 1)
            consider(j + std::countr_zero(hits) / 2);
    }
    for (; j <= last; ++j)
        if (latest[j] == lowest)
            consider(j);
    return chosen;
}

// Whole blocks around low..high: marks beyond the span belong to numbers that the
// country being placed never looks at. A block that would read past the row's n
// cells (the table's last row) is done one number at a time.
template <>
inline void raise_rounds(std::int16_t* latest, const std::int16_t* row, int low, int high, int n)
{
    using namespace block_detail;
    int j = block_start(low);
    for (; j <= high && n - j >= mark_block; j += mark_block) {
        const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(latest + j),
                         _mm_max_epi16(load_block(latest + j), cells));
    }
    for (; j <= high; ++j)
        latest[j] = std::max(latest[j], row[j]);
}

#endif
