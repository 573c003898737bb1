/*
 * Compares the round of every ordered pair before and after the rotation, and separately picks a
 * class and group to fix; the pick does not test the rotation itself.
 */
#include "symmetry.h"

bool rotation_keeps_meetings(const numbering_problem& p)
{
    std::vector<int> moved(at(p.npairs) + 1, 0);
    // A group 4..6 maps 4 to 5, 5 to 6 and 6 to 4.
    for (const group_range& g : p.groups)
        for (int k = g.first; k <= g.last; ++k)
            moved[at(k)] = k == g.last ? g.first : k + 1;
    for (int a = 1; a <= p.npairs; ++a)
        for (int b = 1; b <= p.npairs; ++b)
            if (play_in_round(*p.sched, moved[at(a)], moved[at(b)]) !=
                play_in_round(*p.sched, a, b))
                return false;
    return true;
}

std::pair<int, int> symmetry_breaker(const numbering_problem& p, const cap_sets& cs)
{
    for (std::size_t c = 0; c < p.classes.size(); ++c) {
        if (cs.sets[c].lazy)
            continue;
        // A group of one number rotates onto itself, so fixing there would gain nothing.
        for (std::size_t g = 0; g < p.groups.size(); ++g)
            if (p.classes[c].need[g] > 0 && p.groups[g].last > p.groups[g].first)
                return {static_cast<int>(c), static_cast<int>(g)};
    }
    return {-1, -1};
}
