// The numbers that the director fixes (problem.h's fixed_numbers), as every step
// of the search reads them: which numbers are frozen, whether a numbering honours
// the pins and the limit of moves, and the rows that the search under a cap
// tests its sets against.
//
// make_problem settles the table first: with no moves allowed every kept number
// is a pin, and a limit that every kept number could use is no limit at all.
// After that, `kept` is empty unless the limit binds.
#pragma once

#include <cstddef>
#include <vector>

#include "pairopt/core/bits.h"
#include "pairopt/core/problem.h"

// Checks the tables against the problem and settles them as above.
void settle_fixed(numbering_problem& p);

// Whether the problem fixes anything: pins, or kept numbers with a limit.
bool has_fixed(const numbering_problem& p);
// Whether the limit of moves binds (kept numbers some of which may move).
inline bool has_moves_limit(const numbering_problem& p) { return !p.fixed.kept.empty(); }

// The owner that must hold number k, or no_pin.
inline int pinned_owner(const numbering_problem& p, int k)
{
    return p.fixed.pinned.empty() ? no_pin : p.fixed.pinned[static_cast<std::size_t>(k)];
}

inline bool is_pinned(const numbering_problem& p, int k) { return pinned_owner(p, k) != no_pin; }

// A number that the walks of the heuristics (the conflict walk, the hunt) leave
// where it is: a pin, or a kept number while the limit binds, so that their
// trades never change the moves. The local search's swaps and deals, and the
// perturbations, move kept numbers within the limit (moves_after).
inline bool frozen(const numbering_problem& p, int k)
{
    const auto i = static_cast<std::size_t>(k);
    return is_pinned(p, k) || (!p.fixed.kept.empty() && p.fixed.kept[i] != no_pin);
}

// Whether number k, given to `owner`, is a move.
inline bool moved_to(const numbering_problem& p, int k, int owner)
{
    if (p.fixed.kept.empty())
        return false;
    const int was = p.fixed.kept[static_cast<std::size_t>(k)];
    return was != no_pin && was != owner;
}

// The moves of the numbering after swapping the owners of a and b, from `moves`.
inline int moves_after_swap(const numbering_problem& p, const owner_table& owner, int moves, int a,
                            int b)
{
    const int oa = owner[static_cast<std::size_t>(a)], ob = owner[static_cast<std::size_t>(b)];
    const auto m = [&](int k, int o) { return moved_to(p, k, o) ? 1 : 0; };
    return moves + m(a, ob) + m(b, oa) - m(a, oa) - m(b, ob);
}

// The numbers that `kept` (per pair number an owner, or no_pin) gives to an owner
// and the owner table gives to another.
int moved_numbers(const std::vector<int>& kept, const owner_table& owner);
// The numbers of the kept numbering that the owner table gives to another owner,
// while the limit binds.
inline int count_moves(const numbering_problem& p, const owner_table& owner)
{
    return moved_numbers(p.fixed.kept, owner);
}
// Every pin held by its owner, and the moves within the limit.
bool honours_fixed(const numbering_problem& p, const owner_table& owner);
// Swaps within groups that put every frozen number on its owner: a numbering that
// knows nothing of the pins made into one that honours them, with no moves.
void repair_onto_fixed(const numbering_problem& p, owner_table& owner);

// The fixed numbers as rows of bits, for the sets of a cap. A set of class c
// honours the pins when its pinned numbers are exactly required[c] (a class with
// pins has one country); its moves are its class's kept numbers that it leaves
// out, plus the kept one-pair numbers that it takes.
struct fixed_rows {
    bool pins = false;
    bool moves = false;
    std::size_t words = 0;
    std::vector<bit_word> pinned;       // every pinned number
    std::vector<bit_word> required;     // per class: its country's pins
    std::vector<bit_word> kept;         // per class: its country's kept numbers
    std::vector<bit_word> kept_single;  // kept numbers of one-pair countries
};

fixed_rows make_fixed_rows(const numbering_problem& p, std::size_t words);

inline bool set_honours_pins(const fixed_rows& f, std::size_t c, const bit_word* row)
{
    if (!f.pins)
        return true;
    const bit_word* required = f.required.data() + c * f.words;
    for (std::size_t i = 0; i < f.words; ++i)
        if ((row[i] & f.pinned[i]) != required[i])
            return false;
    return true;
}

int kept_moves(const fixed_rows& f, std::size_t c, const bit_word* row);
inline int set_moves(const fixed_rows& f, std::size_t c, const bit_word* row)
{
    return f.moves ? kept_moves(f, c, row) : 0;
}
