// The state of one search under a cap (cap_search.h), shared by its two walks:
// the branching over the held sets of the classes with its priced bound
// (held_walk.cpp), and the walk over the held-back classes among the free
// numbers once every held set is placed (lazy_walk.cpp). Placing a set and the
// memo of the states proven, here at hand for every node, and a numbering found
// (cap_walk.cpp) are common to both.
// Only the search under a cap includes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "pairopt/cap/cap_search.h"
#include "pairopt/cap/set_walk.h"
#include "pairopt/cap/state_memo.h"

namespace cap_walking {

// Nodes of the search between two readings of the clock.
constexpr int nodes_per_clock_reading = 1024;

// The class of a one-pair country in a branch: the set is the number it takes.
constexpr int single_class = -1;

// One way to give the branching number a set: the set at `position` of the
// class's list, at its cost.
struct option {
    int cls;
    std::size_t position;
    std::int64_t cost;
};

// The state of one search, sized once for the cap, never shared. Per open level
// of the walk: a span of every class's candidate list in `pool`, the candidate
// sets per number in `counts`, the ways to branch in `options`.
struct cap_walk {
    const cap_sets* cs = nullptr;
    const numbering_problem* problem = nullptr;
    cap_search_options options;
    search_clock* clock = nullptr;
    std::size_t words = 0;
    std::size_t nclasses = 0;

    std::vector<bit_word> used;      // the numbers taken
    std::vector<int> remaining;      // countries of each class still to place
    std::vector<int> singles_left;   // per group
    std::vector<int> floor;          // per class: its list holds no set below this index
    std::vector<int> pool;           // candidate lists of every open level
    std::vector<std::size_t> spans;  // begin and end in pool of each class's list, per level
    std::vector<int> counts;         // candidate sets per number, per open level
    std::vector<option> branches;    // the options of every open level
    std::vector<int> block_class;    // the sets placed, in order
    std::vector<bit_word> block_bits;
    std::deque<set_walk> walks;        // one per level of the walk over held-back classes
    std::vector<bit_word> free_rows;   // per level of that walk: the numbers still free
    std::vector<bit_word> set_rows;    // per level of that walk: the set placed
    std::vector<bit_word> lone;        // the row of a one-pair country's number
    std::vector<bit_word> group_rows;  // per group: its numbers
    std::vector<std::vector<int>>
        lazy_need;  // per level of that walk: the pairs of the set still to walk
    std::vector<std::vector<int>> lazy_numbers;  // per level of that walk: the set's numbers
    std::vector<std::int64_t> prices;            // scratch: the free numbers' prices in one group
    state_memo memo;
    std::vector<bit_word> key;  // scratch: the key of the state at hand
    std::int64_t cost = 0;
    int moves = 0;  // kept numbers that the sets placed move
    std::int64_t nodes = 0;
    cap_result result;
};

inline const class_sets& sets_of(const cap_walk& w, std::size_t c) { return w.cs->sets[c]; }

inline const bit_word* set_row(const cap_walk& w, std::size_t c, int index)
{
    return sets_of(w, c).bits.data() + static_cast<std::size_t>(index) * w.words;
}

inline std::size_t list_begin(const cap_walk& w, std::size_t base, std::size_t c)
{
    return w.spans[base + 2 * c];
}
inline std::size_t list_end(const cap_walk& w, std::size_t base, std::size_t c)
{
    return w.spans[base + 2 * c + 1];
}
inline std::size_t list_size(const cap_walk& w, std::size_t base, std::size_t c)
{
    return list_end(w, base, c) - list_begin(w, base, c);
}

// True for a class whose sets are held and of which countries are left to place.
inline bool open_class(const cap_walk& w, std::size_t c)
{
    return !sets_of(w, c).lazy && w.remaining[c] > 0;
}

inline bool over(const cap_walk& w) { return w.result.timed_out || w.result.stopped; }

inline bool out_of_time(cap_walk& w)
{
    if (over(w))
        return true;
    if (++w.nodes % nodes_per_clock_reading != 0)
        return false;
    if (time_is_up(*w.clock))
        w.result.timed_out = true;
    else if (w.options.shared != nullptr)
        w.result.best_sum = std::min(w.result.best_sum, sum_to_beat(*w.options.shared, w.cs->cap));
    return over(w);
}

// The kept numbers that held set `index` of class c moves, counted when the sets
// were made.
inline int held_moves(const cap_walk& w, std::size_t c, int index)
{
    const std::vector<int>& moves = sets_of(w, c).moves;
    return moves.empty() ? 0 : moves[static_cast<std::size_t>(index)];
}

// A set of class c placed, with its cost and the kept numbers it moves.
inline void place(cap_walk& w, int c, const bit_word* row, std::int64_t cost, int moves)
{
    for (std::size_t i = 0; i < w.words; ++i)
        w.used[i] |= row[i];
    w.moves += moves;
    --w.remaining[at(c)];
    w.cost = saturating_add(w.cost, cost);
    w.block_class.push_back(c);
    w.block_bits.insert(w.block_bits.end(), row, row + w.words);
}

inline void unplace(cap_walk& w, int c, const bit_word* row, std::int64_t cost_before, int moves)
{
    for (std::size_t i = 0; i < w.words; ++i)
        w.used[i] &= ~row[i];
    w.moves -= moves;
    ++w.remaining[at(c)];
    w.cost = cost_before;
    w.block_class.pop_back();
    w.block_bits.resize(w.block_bits.size() - w.words);
}
// The moves of the sets placed, and the fewest of the countries left, pass the
// limit: no numbering below this state keeps to it.
inline bool past_moves(const cap_walk& w)
{
    if (!w.cs->fixed.moves)
        return false;
    int least = w.moves;
    for (std::size_t c = 0; c < w.nclasses; ++c)
        least += w.remaining[c] * sets_of(w, c).least_moves;
    return least > w.problem->fixed.most_moves;
}

// Whether the pins let a one-pair country take number k.
inline bool single_may_take(const cap_walk& w, int k)
{
    const int pin = pinned_owner(*w.problem, k);
    return pin == no_pin || pin == single_owner;
}

// A numbering found within the cap, of this sum, as the best: posted to the
// shared best when there is one.
void take_found(cap_walk& w, const owner_table& owner, std::int64_t sum, bool stopped);
// A complete numbering: the k-th set placed for a class goes to its k-th country.
void record_solution(cap_walk& w);

// The state of the search: the numbers taken, and per class the countries left
// and the start of its list.
inline const bit_word* state_key(cap_walk& w)
{
    w.key.assign(w.used.begin(), w.used.end());
    for (std::size_t c = 0; c < w.nclasses; ++c)
        w.key.push_back(static_cast<bit_word>(w.remaining[c]) << 32 |
                        static_cast<bit_word>(w.floor[c]));
    if (w.cs->fixed.moves)
        w.key.push_back(static_cast<bit_word>(w.moves));
    return w.key.data();
}

// A state explored before to the end needs no second visit unless the sum it
// proved still beats the best numbering. Asked before the lists of the state are
// made, since most states come again.
inline bool proved_before(cap_walk& w)
{
    const std::int64_t* proved = find_state(w.memo, state_key(w));
    return proved != nullptr &&
           (*proved == most_sum_value || saturating_add(w.cost, *proved) >= w.result.best_sum);
}

// Nothing below the best numbering is left in the state at hand.
inline void store_proved(cap_walk& w)
{
    const std::int64_t best = w.result.best_sum;
    store_state(w.memo, state_key(w), best == most_sum_value ? most_sum_value : best - w.cost);
}

// The walk at its root: nothing placed, every class's list whole.
void start_cap_walk(cap_walk& w, const cap_sets& cs, const cap_search_options& options,
                    search_clock& clock);

// The level of the branching over held sets whose lists begin at `base` in the
// spans, explored and, unless the search is over, remembered as proven.
void visit_level(cap_walk& w, std::size_t base);
// The walk over the held-back classes, once every held class is placed, at
// `depth` of that walk, with the memo of the states it explored.
void lazy_level(cap_walk& w, std::size_t depth);

}  // namespace cap_walking
