#include "pairopt/optimal_numbering.h"

#include <algorithm>

#include "pairopt/roster_problem.h"
#include "pairseat/numbering.h"

namespace {

constexpr std::uint64_t greedy_seed = 1;  // the same input makes the same tries

// On a large field each greedy try is slow, and from the first one the local
// search lowers the round far faster than more tries would: the tries fall with
// the square of the number of pairs (all of them up to about 150 pairs, 300 at
// 400 pairs, 8 at 2,500, a hundredth of a second here), counted and not timed, so
// that the same input makes the same tries.
constexpr std::int64_t greedy_work = 50000000;

}  // namespace

// The first try is made whatever the clock says, so that there is always a
// numbering to write.
void greedy_start(const schedule& s, roster& r, std::int64_t most_tries, search_clock& clock)
{
    numbering_state tries;
    start_numbering(tries, s, r, greedy_seed);
    const std::int64_t n = r.totalpairs;
    const std::int64_t budget =
        std::min({10 * n * n, most_tries,
                  std::max<std::int64_t>(1, greedy_work / std::max<std::int64_t>(1, n * n))});
    score best = no_limit;
    for (std::int64_t t = 0; t < budget && (t == 0 || !time_is_up(clock)); ++t) {
        const score made = numbering_try(tries, best);
        if (score_beats(made, best)) {
            best = made;
            save_numbering(r);
        }
    }
}

solver_result optimal_numbering(const schedule& s, roster& r, search_clock& clock,
                                report_stream& report, const search_limits& limits,
                                std::vector<owner_table>* shown, const kept_numbers& kept,
                                const level_values* level)
{
    greedy_start(s, r, limits.greedy_tries, clock);
    roster_problem rp;
    make_roster_problem(rp, s, r, kept, level);
    const owner_table start = owners_of_best(rp, r);
    solver_result result =
        solve_numbering(rp.problem, start, clock, report, limits, shown, &rp.kept_owner);
    save_owners(rp, r, result.best);
    return result;
}
