#include "restarts.h"

#include <algorithm>

namespace {

// The most random swaps of one shake, on top of the one at the latest country.
constexpr std::int32_t most_random_swaps = 4;

// Swaps pair a with a random pair of its group held by another country, if any
// of a few draws finds one.
void swap_at_random(const numbering_problem& p, owner_table& owner, int a, random_generator& random)
{
    const group_range& range = p.groups[at(p.group_of[at(a)])];
    for (int draw = 0; draw < 8; ++draw) {
        const int b = range.first + random_below(random, range.last - range.first + 1);
        if (owner[at(a)] != owner[at(b)]) {
            std::swap(owner[at(a)], owner[at(b)]);
            return;
        }
    }
}

// A pair of the country that meets latest: one of the two whose meeting sets the
// round, or any pair when no compatriots meet.
int latest_pair(const numbering_problem& p, const owner_table& owner, random_generator& random)
{
    int latest = 0, pair = 1 + random_below(random, p.npairs);
    for (int a = 1; a <= p.npairs; ++a)
        for (int b = a + 1; b <= p.npairs && owner[at(a)] != single_owner; ++b)
            if (owner[at(a)] == owner[at(b)] && play_in_round(*p.sched, a, b) > latest) {
                latest = play_in_round(*p.sched, a, b);
                pair = random_below(random, 2) == 0 ? a : b;
            }
    return pair;
}

owner_table shaken(const numbering_problem& p, owner_table owner, random_generator& random)
{
    swap_at_random(p, owner, latest_pair(p, owner, random), random);
    const int more = random_below(random, most_random_swaps + 1);
    for (int k = 0; k < more; ++k)
        swap_at_random(p, owner, 1 + random_below(random, p.npairs), random);
    return owner;
}

}  // namespace

restart_state start_restarts(std::uint64_t seed)
{
    restart_state rs;
    seed_random(rs.random, seed);
    return rs;
}

bool restart_slice(restart_state& rs, const numbering_problem& p, owner_table& best,
                   search_clock& clock)
{
    if (p.npairs == 0)
        return false;
    const score to_beat = numbering_score(p, best);
    while (!time_is_up(clock)) {
        if (rs.current.empty()) {
            rs.current = shaken(p, best, rs.random);
            rs.walk = {};
        }
        improve_numbering(p, rs.current, rs.walk, clock);
        if (!rs.walk.settled)
            return false;
        owner_table done = std::move(rs.current);
        rs.current.clear();
        if (score_beats(numbering_score(p, done), to_beat)) {
            best = std::move(done);
            return true;
        }
    }
    return false;
}
