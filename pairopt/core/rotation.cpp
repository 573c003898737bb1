// Whether the schedule keeps its meetings when every number moves one place on
// within its group, checked on every two numbers.
#include "pairopt/core/rotation.h"

#include "pairopt/core/fixed.h"

bool rotation_keeps_meetings(const numbering_problem& p)
{
    // A pin stays where it is while the rotation moves the rest.
    if (has_fixed(p))
        return false;
    std::vector<int> moved(at(p.npairs) + 1, 0);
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
