#include "symmetry.h"

bool rotation_keeps_meetings(const numbering_problem& p)
{
    std::vector<int> moved(static_cast<std::size_t>(p.npairs) + 1, 0);
    for (const group_range& g : p.groups)
        for (int k = g.first; k <= g.last; ++k)
            moved[static_cast<std::size_t>(k)] = k == g.last ? g.first : k + 1;
    for (int a = 1; a <= p.npairs; ++a)
        for (int b = 1; b <= p.npairs; ++b)
            if (play_in_round(*p.sched, moved[static_cast<std::size_t>(a)],
                              moved[static_cast<std::size_t>(b)]) != play_in_round(*p.sched, a, b))
                return false;
    return true;
}
