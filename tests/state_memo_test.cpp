// The memo of the cap search's explored states: what is stored is found again
// under its key alone, as the table grows and after it is emptied at its room.
#include "pairopt/cap/state_memo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Key i holds i in its word i % words and the same filler in the others, so that
// keys share most of their words and a key compared only in part is caught.
std::vector<bit_word> key_of(std::size_t i, std::size_t words)
{
    std::vector<bit_word> key(words, 0x5555555555555555u);
    key[i % words] = i;
    return key;
}

std::int64_t value_of(std::size_t i) { return static_cast<std::int64_t>(i) * 7 - 3; }

// Stores keys 0..count-1; true when every key then finds its own amount.
bool stores_and_finds(state_memo& memo, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        store_state(memo, key_of(i, memo.key_words).data(), value_of(i));
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t* found = find_state(memo, key_of(i, memo.key_words).data());
        if (found == nullptr || *found != value_of(i))
            return false;
    }
    return true;
}

}  // namespace

TEST(StateMemo, FindsEveryStoredStateAsTheTableGrows)
{
    for (const std::size_t words : {std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(words);
        state_memo memo;
        init_memo(memo, words, std::size_t{64} << 20);
        EXPECT_EQ(find_state(memo, key_of(0, words).data()), nullptr);
        // Many times the table's first size, which it must outgrow without a loss.
        EXPECT_TRUE(stores_and_finds(memo, 20000));
        EXPECT_EQ(memo.emptied, 0U);
        EXPECT_EQ(find_state(memo, key_of(20000, words).data()), nullptr);

        // A state stored again keeps its one place with the new amount.
        store_state(memo, key_of(5, words).data(), -1);
        const std::int64_t* found = find_state(memo, key_of(5, words).data());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, -1);

        clear_memo(memo);
        for (std::size_t i = 0; i < 20000; i += 97)
            EXPECT_EQ(find_state(memo, key_of(i, words).data()), nullptr) << i;
        EXPECT_TRUE(stores_and_finds(memo, 100));
    }
}

TEST(StateMemo, EmptiesAtItsRoomAndNeverFindsAWrongAmount)
{
    // The same states through a small room and a room 64 times as large: the
    // small one is emptied on the way, more often than the large one, keeps the
    // latest states, and any state it still finds has its own amount.
    state_memo small, large;
    init_memo(small, 2, std::size_t{64} << 10);
    init_memo(large, 2, std::size_t{4} << 20);
    const std::size_t count = 200000;
    for (std::size_t i = 0; i < count; ++i) {
        store_state(small, key_of(i, 2).data(), value_of(i));
        store_state(large, key_of(i, 2).data(), value_of(i));
    }
    EXPECT_GT(small.emptied, 0U);
    EXPECT_GT(small.emptied, large.emptied);
    const std::int64_t* latest = find_state(small, key_of(count - 1, 2).data());
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(*latest, value_of(count - 1));
    std::size_t forgotten = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t* found = find_state(small, key_of(i, 2).data());
        forgotten += found == nullptr;
        if (found != nullptr) {
            EXPECT_EQ(*found, value_of(i)) << i;
        }
    }
    EXPECT_GT(forgotten, 0U);
}

TEST(StateMemo, ARoomTooSmallForAnyTableKeepsNothing)
{
    state_memo memo;
    init_memo(memo, 2, 100);
    store_state(memo, key_of(1, 2).data(), 4);
    EXPECT_EQ(find_state(memo, key_of(1, 2).data()), nullptr);
}
