#include "pairopt/nested/nested_search.h"

#include <algorithm>

#include "common/index.h"
#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/decide_cap.h"
#include "pairopt/core/parts.h"
#include "pairopt/core/rotation.h"

namespace {

// Seconds that the classes' least rounds may take.
constexpr double least_seconds = 1.0;

// Per class, a round below which it has no set, within a second of the clock.
std::vector<int> class_least(const numbering_problem& p, search_clock& clock,
                             const search_limits& limits)
{
    search_clock part = clock;
    part.limit = std::min(clock.limit, elapsed_seconds(part) + least_seconds);
    std::vector<int> least = least_rounds(p, meeting_rounds(p), part, limits);
    clock.fake_now = std::max(clock.fake_now, part.fake_now);
    clock.readings = std::max(clock.readings, part.readings);
    return least;
}

// Per number, its club's place within its country in the numbering found.
std::vector<int> parts_of(const numbering_problem& p, const owner_table& owner)
{
    std::vector<int> part(owner.size(), -1);
    const std::vector<std::vector<int>> held = numbers_per_country(p, owner);
    for (std::size_t c = 0; c < held.size(); ++c) {
        const std::vector<std::vector<int>> dealt = deal_to_parts(p, static_cast<int>(c), held[c]);
        for (std::size_t j = 0; j < dealt.size(); ++j)
            for (int k : dealt[j])
                part[at(k)] = static_cast<int>(j);
    }
    return part;
}

// The clubs' score of a numbering found, from the deal of every country's
// numbers to its clubs.
score club_score(const numbering_problem& p, const owner_table& owner, const std::vector<int>& part)
{
    std::vector<std::vector<std::vector<int>>> held(p.countries.size());
    for (std::size_t c = 0; c < held.size(); ++c)
        held[c].resize(p.parts.of_country[c].size());
    for (std::size_t k = 1; k < owner.size(); ++k)
        if (owner[k] >= 0 && part[k] >= 0)
            held[at(owner[k])][at(part[k])].push_back(static_cast<int>(k));
    score s{0, 0};
    for (const auto& country : held)
        for (const std::vector<int>& numbers : country) {
            const int latest = latest_round(*p.sched, numbers);
            s.round = std::max<std::int64_t>(s.round, latest);
            s.sum += square(latest);
        }
    return s;
}

struct nested_run {
    const nested_request* rq = nullptr;
    search_clock* clock = nullptr;
    numbering_problem q;         // the countries with their clubs, at the club cap last decided
    std::vector<int> least;      // per class, a round below which it has no set
    std::int64_t countries = 0;  // the countries' optimal sum, weighted
    nested_outcome out;
    score best;  // the clubs' score of the best numbering known
};

// The club cap decided: a numbering of the countries' optimal sum whose clubs'
// sum is below `below` (the first found, or the least), or none.
cap_verdict decide_club_cap(nested_run& run, int cap, std::int64_t below, bool least_sum)
{
    give_parts(run.q, run.rq->parts, cap);
    cap_request cr;
    cr.problem = &run.q;
    cr.cap = static_cast<int>(run.rq->outer.round);
    cr.least = &run.least;
    cr.limits = run.rq->limits;
    cr.symmetric = rotation_keeps_meetings(run.q);
    cr.below = saturating_add(run.countries, below);
    cr.thorough = true;
    cr.least_sum = least_sum;
    const cap_outcome decided = decide_cap(cr, *run.clock);
    if (decided.verdict == cap_verdict::found) {
        std::vector<int> part = parts_of(run.q, decided.numbering);
        run.best = club_score(run.q, decided.numbering, part);
        run.out.found = true;
        run.out.found_score = run.best;
        run.out.numbering = decided.numbering;
        run.out.part = std::move(part);
    }
    return decided.verdict;
}

// The lowest club cap that holds a numbering of the countries' optimal sum,
// found by halving the caps between the clubs' bound and the best's round;
// false when time ran out first (the outcome's bound then says how far it got).
bool least_club_round(nested_run& run)
{
    const std::vector<int> rounds = meeting_rounds(run.q);
    auto low = static_cast<std::size_t>(
        std::lower_bound(rounds.begin(), rounds.end(), run.rq->inner_from.round) - rounds.begin());
    while (rounds[low] < run.best.round) {
        const auto high = static_cast<std::size_t>(
            std::lower_bound(rounds.begin(), rounds.end(), run.best.round) - rounds.begin());
        const std::size_t mid = low + (high - low) / 2;
        const cap_verdict v = decide_club_cap(run, rounds[mid], run.q.parts.weight, false);
        if (v == cap_verdict::timed_out)
            return false;
        if (v == cap_verdict::empty) {
            low = mid + 1;
            run.out.bound = {rounds[low], 0};
        }
    }
    return true;
}

}  // namespace

nested_outcome search_nested(const nested_request& rq, search_clock& clock)
{
    nested_run run;
    run.rq = &rq;
    run.clock = &clock;
    run.q = *rq.problem;
    give_parts(run.q, rq.parts, static_cast<int>(rq.inner_best.round));
    run.least = class_least(run.q, clock, *rq.limits);
    run.countries = saturating_times(rq.outer.sum, run.q.parts.weight);
    run.best = rq.inner_best;
    run.out.bound = rq.inner_from;
    if (least_club_round(run)) {
        // The round is proven; the least sum at it, below the best's.
        run.out.bound = {run.best.round, 0};
        if (decide_club_cap(run, static_cast<int>(run.best.round), run.best.sum, true) !=
            cap_verdict::timed_out) {
            run.out.proven = true;
            run.out.bound = run.best;
        }
    }
    return run.out;
}
