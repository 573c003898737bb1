// The moves of the pass at one table: who takes its moving place and then its
// stationary place, and what of a state after the table may still lead to a
// numbering within the cap, with the least that it still adds to the sum.
#pragma once

#include <cstdint>
#include <vector>

#include "pairopt/two_groups/pass_model.h"
#include "pairopt/two_groups/pass_state.h"

// How a place was filled, for the way back: by an open country (its record before
// the step), by a country that starts there, or otherwise.
constexpr std::uint32_t by_free = 0xffffffff;    // a pair that meets no compatriot, or a ghost
constexpr std::uint32_t by_wrap = 0xfffffffe;    // kept for a country that wraps round
constexpr std::uint32_t by_nobody = 0xfffffffd;  // past the last table, a place not kept
constexpr std::uint32_t by_ghost = 0xfffffffc;   // the place that a ghost's difference asks for
constexpr std::uint32_t starts = 0x80000000;

inline std::uint32_t record_code(const open_country& o)
{
    return static_cast<std::uint32_t>(o.item) << 24 | static_cast<std::uint32_t>(o.age) << 16 |
           static_cast<std::uint32_t>(o.moving) << 8 | o.stationary;
}

// A state after a place, how the places of the table were filled and what the
// countries that ended there cost.
struct pass_step {
    pass_state state;
    std::uint32_t moving = by_nobody;
    std::uint32_t stationary = by_nobody;
    std::int64_t cost = 0;
};

// The moving place of table `at` after the state `from`: taken by an open
// country, by one that starts, by a free pair, or kept for a wrapping country;
// past the last table only a kept place is filled, by an open country.
void fill_moving(const pass_model& m, const pass_step& from, int at, std::vector<pass_step>& out);

// The stationary place of table `at`, after its moving place: the same choices,
// but for a country that starts; a country that places its last number ends.
void fill_stationary(const pass_model& m, const pass_step& from, int at,
                     std::vector<pass_step>& out);

// In blocks, the stationary places that the country amid its stationary block
// still takes, one a table from the next: no other country begins there before.
int busy_tables(const pass_model& m, const pass_state& st);

// Whether the free pairs and ghosts suffice for the places that no country took
// up to table `at`, all but the kept ones.
bool free_pairs_suffice(const pass_model& m, const pass_state& st, int at);

// On to the next table: every open country a table older, none past its window,
// with the stationary places of the next `busy` tables another's.
bool age_open(const pass_model& m, pass_state& st, int busy);

// The least that the countries open or still to start add to the sum.
std::int64_t cost_to_come(const pass_model& m, const pass_state& st, int busy);
