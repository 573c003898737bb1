// The states of the cap search already explored to the end, with what they proved:
// no completion from the state costs less than the stored amount. The same state
// (numbers taken, countries left in every class, where each class's list starts)
// is reached through many orders of placing the same sets; the memo cuts every
// visit after the first. The table grows as it fills, up to its room in bytes;
// a full table is emptied and filled anew.
#pragma once

#include <cstdint>
#include <vector>

#include "pairopt/core/bits.h"

struct state_memo {
    std::size_t key_words = 0;
    std::size_t slots = 0;       // a power of two, or 0 for no memo at all
    std::size_t most_slots = 0;  // the most that the room allows
    std::size_t filled = 0;
    std::size_t emptied = 0;     // times the table was full at its room and emptied
    std::vector<bit_word> keys;  // slots × key_words
    std::vector<std::int64_t> values;
    std::vector<unsigned char> taken;
};

// A memo for keys of the given length, in about the given number of bytes.
void init_memo(state_memo& memo, std::size_t key_words, std::size_t bytes);

// Forgets every state.
void clear_memo(state_memo& memo);

// The amount stored for the key, or null.
const std::int64_t* find_state(const state_memo& memo, const bit_word* key);

// Stores (or replaces) the amount for the key.
void store_state(state_memo& memo, const bit_word* key, std::int64_t value);
