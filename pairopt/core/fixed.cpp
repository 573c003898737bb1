// The fixed numbers settled, counted and honoured, and their rows for the sets.
#include "pairopt/core/fixed.h"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

#include "common/fatal.h"
#include "common/index.h"

namespace {

// Every entry names a number's possible owner, and no owner is given more numbers
// of a group than it has pairs there.
void check_owners(const numbering_problem& p, const std::vector<int>& table, const char* name)
{
    if (table.empty())
        return;
    if (table.size() != at(p.npairs) + 1)
        invariant_failed(std::string("the ") + name + " table is not one entry per pair number");
    const auto ncountries = static_cast<int>(p.countries.size());
    std::vector<std::vector<int>> given(p.groups.size(), std::vector<int>(at(ncountries) + 1, 0));
    for (int k = 1; k <= p.npairs; ++k) {
        const int o = table[at(k)];
        if (o == no_pin)
            continue;
        if (o < single_owner || o >= ncountries)
            invariant_failed(std::string("a ") + name + " number names no owner");
        const auto g = at(p.group_of[at(k)]);
        const int room = o == single_owner ? p.singles[g] : p.countries[at(o)][g];
        if (++given[g][at(o + 1)] > room)
            invariant_failed(std::string("an owner has more ") + name +
                             " numbers in a group than pairs there");
    }
}

int count_kept(const numbering_problem& p)
{
    int kept = 0;
    for (int k = 1; k <= p.npairs; ++k)
        kept += p.fixed.kept[at(k)] != no_pin ? 1 : 0;
    return kept;
}

// Kept numbers that a pin gives to another owner: moves whatever the numbering.
int forced_moves(const numbering_problem& p)
{
    int forced = 0;
    for (int k = 1; k <= p.npairs; ++k)
        forced += pinned_owner(p, k) != no_pin && p.fixed.kept[at(k)] != no_pin &&
                          pinned_owner(p, k) != p.fixed.kept[at(k)]
                      ? 1
                      : 0;
    return forced;
}

}  // namespace

void settle_fixed(numbering_problem& p)
{
    fixed_numbers& f = p.fixed;
    check_owners(p, f.pinned, "pinned");
    check_owners(p, f.kept, "kept");
    f.most_moves = std::max(f.most_moves, 0);
    if (f.kept.empty())
        return;
    if (forced_moves(p) > f.most_moves)
        throw fatal_error{"the fixed numbers move more kept pairs than the moves allowed"};
    if (f.most_moves >= count_kept(p)) {
        f.kept.clear();
    } else if (f.most_moves == 0) {
        if (f.pinned.empty())
            f.pinned.assign(at(p.npairs) + 1, no_pin);
        for (int k = 1; k <= p.npairs; ++k)
            if (f.pinned[at(k)] == no_pin)
                f.pinned[at(k)] = f.kept[at(k)];
        f.kept.clear();
    }
    if (std::find_if(f.pinned.begin(), f.pinned.end(), [](int o) { return o != no_pin; }) ==
        f.pinned.end())
        f.pinned.clear();
}

bool has_fixed(const numbering_problem& p) { return !p.fixed.pinned.empty() || has_moves_limit(p); }

int moved_numbers(const std::vector<int>& kept, const owner_table& owner)
{
    int moves = 0;
    for (std::size_t k = 1; k < kept.size(); ++k)
        moves += kept[k] != no_pin && owner[k] != kept[k] ? 1 : 0;
    return moves;
}

bool honours_fixed(const numbering_problem& p, const owner_table& owner)
{
    for (int k = 1; k <= p.npairs; ++k)
        if (pinned_owner(p, k) != no_pin && owner[at(k)] != pinned_owner(p, k))
            return false;
    return count_moves(p, owner) <= p.fixed.most_moves;
}

namespace {

// Whether number j holds what it must: its pin, or (with `kept`) its kept owner.
bool settled(const numbering_problem& p, const owner_table& owner, int j, bool kept)
{
    const int pin = pinned_owner(p, j);
    if (pin != no_pin)
        return owner[at(j)] == pin;
    return kept && p.fixed.kept[at(j)] == owner[at(j)];
}

// Every number whose wanted owner (its pin, or its kept owner) holds another is
// swapped with a number of its group that the wanted owner holds and need not
// keep. The number so taken was not settled, so no number set right is undone.
void repair_pass(const numbering_problem& p, owner_table& owner, bool kept)
{
    for (int k = 1; k <= p.npairs; ++k) {
        int want = pinned_owner(p, k);
        if (kept && want == no_pin)
            want = p.fixed.kept[at(k)];
        else if (kept)
            continue;
        if (want == no_pin || owner[at(k)] == want)
            continue;
        const group_range& g = p.groups[at(p.group_of[at(k)])];
        int from = g.first;
        while (from <= g.last && (owner[at(from)] != want || settled(p, owner, from, kept)))
            ++from;
        if (from <= g.last)
            std::swap(owner[at(k)], owner[at(from)]);
    }
}

}  // namespace

void repair_onto_fixed(const numbering_problem& p, owner_table& owner)
{
    // The pins first, then the kept numbers that no pin holds: what a kept owner
    // cannot get back for its pins is a forced move.
    repair_pass(p, owner, false);
    if (!p.fixed.kept.empty())
        repair_pass(p, owner, true);
}

fixed_rows make_fixed_rows(const numbering_problem& p, std::size_t words)
{
    fixed_rows f;
    f.words = words;
    f.pins = !p.fixed.pinned.empty();
    f.moves = has_moves_limit(p);
    const std::size_t nclasses = p.classes.size();
    f.pinned.assign(words, 0);
    f.required.assign(nclasses * words, 0);
    f.kept.assign(nclasses * words, 0);
    f.kept_single.assign(words, 0);
    std::vector<int> class_of(p.countries.size(), 0);
    for (std::size_t c = 0; c < nclasses; ++c)
        for (int member : p.classes[c].members)
            class_of[at(member)] = static_cast<int>(c);
    for (int k = 1; k <= p.npairs; ++k) {
        if (const int pin = pinned_owner(p, k); pin != no_pin) {
            set_bit(f.pinned.data(), k);
            if (pin != single_owner)
                set_bit(f.required.data() + at(class_of[at(pin)]) * words, k);
        }
        const int was = f.moves ? p.fixed.kept[at(k)] : no_pin;
        if (was == single_owner)
            set_bit(f.kept_single.data(), k);
        else if (was != no_pin)
            set_bit(f.kept.data() + at(class_of[at(was)]) * words, k);
    }
    return f;
}

int kept_moves(const fixed_rows& f, std::size_t c, const bit_word* row)
{
    const bit_word* kept = f.kept.data() + c * f.words;
    int moves = 0;
    for (std::size_t i = 0; i < f.words; ++i)
        moves += std::popcount(kept[i] & ~row[i]) + std::popcount(row[i] & f.kept_single[i]);
    return moves;
}
