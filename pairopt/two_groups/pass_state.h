// What the pass knows after some tables, and its key: the countries of every
// class still to start, the ghosts, the places kept for the countries that wrap
// round and the countries open. A state lives in fixed-size records, and its key
// in a buffer of its own, so that the pass allocates nothing per state; the keys
// of a table lie end to end in one arena.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pairopt/two_groups/pass_model.h"

// A country open at the table under way: its shape, the tables since its first
// moving number, and the numbers that it has placed.
struct open_country {
    std::uint8_t item = 0;
    std::uint8_t age = 0;
    std::uint8_t moving = 0;
    std::uint8_t stationary = 0;
    bool operator==(const open_country&) const = default;
};

// A list of at most N (< 256) entries kept in place, so that copying a state of
// the pass takes no allocation; one entry too many marks it spilled.
template <typename T, std::size_t N>
struct fixed_list {
    static_assert(N < 256);
    std::array<T, N> at{};
    std::uint8_t count = 0;
    bool spilled = false;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* begin() { return at.data(); }
    T* end() { return at.data() + count; }
    const T* begin() const { return at.data(); }
    const T* end() const { return at.data() + count; }
    T& operator[](std::size_t i) { return at[i]; }
    const T& operator[](std::size_t i) const { return at[i]; }
    void push_back(const T& v)
    {
        if (count == N)
            spilled = true;
        else
            at[count++] = v;
    }
    void erase(T* it)
    {
        std::copy(it + 1, end(), it);
        --count;
    }
    template <typename It>
    void assign(It first, It last)
    {
        count = 0;
        for (; first != last; ++first)
            push_back(static_cast<T>(*first));
    }
};

constexpr std::size_t most_open = 32;
constexpr std::size_t most_ghost_places = 16;

// The countries of every class still to start, the ghosts of those started, the
// places at the start kept for the countries that wrap round (a bit for the
// moving and one for the stationary place of each table), and the countries open.
struct pass_state {
    fixed_list<std::uint8_t, most_classes> left;
    int ghost_m = 0;
    int ghost_s = 0;
    fixed_list<std::uint8_t, most_wrap / 4> kept;
    // Places ahead that a ghost holds: 2 * table, + 1 if stationary.
    fixed_list<std::uint16_t, most_ghost_places> ghost_places;
    fixed_list<open_country, most_open> open;
};

// A state's key: its counts, ghosts, kept places and open countries in bytes,
// the open countries and ghost places sorted, so that states alike share it.
struct pass_key {
    static constexpr std::size_t most_bytes =
        most_classes + 4 + most_wrap / 4 + 1 + 2 * most_ghost_places + 4 * most_open;
    std::array<std::uint8_t, most_bytes> bytes{};
    std::size_t size = 0;
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes.data()), size}; }
};

// The key of the state, whose lists it sorts.
void make_key(pass_state& st, pass_key& key);

// The state of a key, of a model of `classes` classes and `kept` bytes of kept places.
pass_state read_key(std::string_view key, std::size_t classes, std::size_t kept);

bool kept_bit(const pass_state& st, int bit);
void flip_bit(pass_state& st, int bit);

// The keys of many states end to end, each found by its index.
struct key_arena {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> ends;  // per key: where its bytes end

    std::size_t size() const { return ends.size(); }
    std::string_view at(std::size_t i) const
    {
        const std::size_t from = i == 0 ? 0 : ends[i - 1];
        return {reinterpret_cast<const char*>(bytes.data()) + from, ends[i] - from};
    }
    void push(std::string_view key)
    {
        bytes.insert(bytes.end(), key.begin(), key.end());
        ends.push_back(bytes.size());
    }
    void clear()
    {
        bytes.clear();
        ends.clear();
    }
};
