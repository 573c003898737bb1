#include "pairopt/driver/restarts.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "pairopt/heuristics/local_search.h"
#include "pairseat/random.h"

namespace {

// The slice of a restart's local search, in seconds: a better numbering is posted
// at the end of each.
constexpr double restart_slice = 0.25;

// How often a restart looks whether the climb's pass along the tables is over.
constexpr int pass_wait_ms = 10;

// The seconds of a pass along the tables that hold every restart. Two groups of
// 100 in countries of 17 take 3 s at round 17, and a restart that runs beside
// that pass changes the numbering that the climb hunts from at round 18, which
// then took 46 s to prove against 30 s.
constexpr double pass_alone_seconds = 5;

// Swaps of a perturbation, beyond the first two: at most half the pairs, and few
// enough on a large field that the local search settles again soon. Measured on
// fields of 200 and 2,500 pairs, 64 beat 16.
constexpr int most_extra_swaps = 64;

// Waits while the climb passes along the tables, as held_by_pass says.
void wait_for_pass(helper& h)
{
    const thread_board& board = *h.facts.board;
    while (held_by_pass(board, h.restart, elapsed_seconds(h.clock)) && !time_is_up(h.clock))
        std::this_thread::sleep_for(std::chrono::milliseconds(pass_wait_ms));
}

// The local search on the numbering in slices, each better one posted, until no
// swap or deal lowers its score, or another thread's best beats it: the restart
// then starts again from there.
void settle(helper& h, owner_table& owner, std::uint64_t seed)
{
    incumbent& shared = *h.facts.shared;
    local_walk walk;
    walk.seed = seed;
    while (!walk.settled && !time_is_up(h.clock)) {
        wait_for_pass(h);
        const score reached = improve_for(*h.facts.problem, owner, walk, h.clock, restart_slice);
        if (!post_numbering(shared, owner, h.clock) && score_beats(best_now(shared), reached))
            return;
    }
}

}  // namespace

int restart_jobs(int jobs) { return std::max(0, jobs - 2); }

int jobs_for_pass(int jobs) { return restart_jobs(jobs) > 0 ? jobs - 1 : jobs; }

bool held_by_pass(const thread_board& board, int restart, double seconds)
{
    return board.passing && (restart > 0 || seconds < board.pass_since + pass_alone_seconds);
}

void restart(helper& h)
{
    random_generator g;
    seed_random(g, h.seed);
    owner_table owner;
    score best, bound;
    const numbering_problem& p = *h.facts.problem;
    while (!time_is_up(h.clock)) {
        read_incumbent(*h.facts.shared, owner, best, bound);
        const int swaps = 2 + random_below(g, std::min(p.npairs / 2, most_extra_swaps) + 1);
        owner = perturb_numbering(p, owner, static_cast<std::uint32_t>(random_value(g)), swaps);
        // Each settling walks from a seed of its own, so that two restarts from
        // one best do not walk alike.
        settle(h, owner, static_cast<std::uint32_t>(random_value(g)));
    }
}
