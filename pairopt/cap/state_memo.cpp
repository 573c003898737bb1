/*
 * Keeps a hash table with open addressing in parallel arrays, where a key, its value and its taken
 * mark share one slot index. Looking up and storing follow the same linear probe, which ends at an
 * equal key or an empty slot; storing leaves at most half the slots taken, so the probe ends.
 * Before init_memo there are no slots, and finding or storing does nothing.
 */
#include "pairopt/cap/state_memo.h"

#include <algorithm>
#include <utility>

#include "common/index.h"

namespace {

std::size_t hash_key(const bit_word* key, std::size_t words)
{
    bit_word h = 0x9e3779b97f4a7c15u;
    for (std::size_t i = 0; i < words; ++i) {
        h ^= key[i] + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdu;
        h ^= h >> 33;
    }
    return static_cast<std::size_t>(h);
}

// The slot holding the key, or the empty slot where it would go.
std::size_t slot_of(const state_memo& memo, const bit_word* key)
{
    // The mask works as a remainder because slots is a power of two; callers rule out 0 first.
    std::size_t i = hash_key(key, memo.key_words) & (memo.slots - 1);
    while (memo.taken[i] &&
           !std::equal(key, key + memo.key_words,
                       memo.keys.begin() + static_cast<std::ptrdiff_t>(i * memo.key_words)))
        i = (i + 1) & (memo.slots - 1);
    return i;
}

}  // namespace

namespace {

void make_room(state_memo& memo, std::size_t slots)
{
    memo.slots = slots;
    memo.filled = 0;
    memo.keys.assign(slots * memo.key_words, 0);
    memo.values.assign(slots, 0);
    memo.taken.assign(slots, 0);
}

}  // namespace

void init_memo(state_memo& memo, std::size_t key_words, std::size_t bytes)
{
    memo.key_words = key_words;
    const std::size_t per_slot = key_words * sizeof(bit_word) + sizeof(std::int64_t) + 1;
    memo.most_slots = 0;
    // With 33 bytes per slot and 100000 bytes, 2048 slots fit (67584) and 4096 do not; below 33792
    // bytes none fit and the memo stays off.
    for (std::size_t s = 1024; s * per_slot <= bytes; s *= 2)
        memo.most_slots = s;
    make_room(memo, std::min<std::size_t>(memo.most_slots, 1024));
}

void clear_memo(state_memo& memo)
{
    std::fill(memo.taken.begin(), memo.taken.end(), 0);
    memo.filled = 0;
}

const std::int64_t* find_state(const state_memo& memo, const bit_word* key)
{
    if (memo.slots == 0)
        return nullptr;
    const std::size_t i = slot_of(memo, key);
    // The pointer holds only until the next store, which may move or empty the table.
    return memo.taken[i] ? &memo.values[i] : nullptr;
}

void store_state(state_memo& memo, const bit_word* key, std::int64_t value)
{
    if (memo.slots == 0)
        return;
    if (memo.filled >= memo.slots / 2) {
        if (memo.slots < memo.most_slots) {
            state_memo old;
            std::swap(old, memo);
            memo.key_words = old.key_words;
            memo.most_slots = old.most_slots;
            make_room(memo, old.slots * 2);
            // Slots depend on the table's size, so every key is placed anew; the doubled table is
            // then a quarter full, so these calls never grow it again.
            for (std::size_t i = 0; i < old.slots; ++i)
                if (old.taken[i])
                    store_state(memo, old.keys.data() + i * old.key_words, old.values[i]);
        } else {
            std::fill(memo.taken.begin(), memo.taken.end(), 0);
            memo.filled = 0;
            ++memo.emptied;
        }
    }
    const std::size_t i = slot_of(memo, key);
    if (!memo.taken[i]) {
        memo.taken[i] = 1;
        ++memo.filled;
        std::copy(key, key + memo.key_words,
                  memo.keys.begin() + static_cast<std::ptrdiff_t>(i * memo.key_words));
    }
    memo.values[i] = value;
}
