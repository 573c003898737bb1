// The sheet that pairsheet reads: every pair's meetings indexed in round order.
#include "pairsheet/sheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/numbering_fields.h"

namespace {

sheet sheet_of(std::string_view text)
{
    input in = input_from_text(text);
    return read_sheet(in);
}

}  // namespace

// A pair card reads the pair's meetings in round order; a pair that meets itself
// is at its table once, not twice.
TEST(Sheet, IndexesEachPairsMeetingsInRoundOrder)
{
    const sheet s =
        sheet_of("3 2 1 5\n1 1 2 3\n2 4 1 3\n4 5 1 2\n" + roster_lines({0, 1, 2, 3, 4}));
    const pair_index where = index_pairs(s);
    auto slots_of = [&](std::size_t p) {
        return std::vector<std::uint32_t>(
            where.slots.begin() + static_cast<std::ptrdiff_t>(where.start[p]),
            where.slots.begin() + static_cast<std::ptrdiff_t>(where.start[p + 1]));
    };
    EXPECT_EQ(slots_of(1), (std::vector<std::uint32_t>{0, 3, 5}));
    EXPECT_EQ(slots_of(2), (std::vector<std::uint32_t>{1, 2, 5}));
    EXPECT_EQ(slots_of(4), (std::vector<std::uint32_t>{2, 4}));
    EXPECT_EQ(slots_of(5), (std::vector<std::uint32_t>{4}));
}
