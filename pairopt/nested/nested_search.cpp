#include "pairopt/nested/nested_search.h"

#include <algorithm>

#include "common/index.h"
#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/decide_cap.h"
#include "pairopt/core/job_pool.h"
#include "pairopt/core/parts.h"
#include "pairopt/core/rotation.h"

namespace {

// Seconds that the classes' least rounds may take.
constexpr double least_seconds = 1.0;

// Per class, a round below which it has no set, within a second of the clock.
std::vector<int> class_least(const numbering_problem& p, search_clock& clock,
                             const search_limits& limits)
{
    search_clock part = seconds_of(clock, least_seconds);
    std::vector<int> least = least_rounds(p, meeting_rounds(p), part, limits);
    catch_up(clock, part);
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
    numbering_problem q;         // the countries with their clubs
    std::vector<int> least;      // per class, a round below which it has no set
    std::int64_t countries = 0;  // the countries' optimal sum, weighted
    nested_outcome out;
    score best;  // the clubs' score of the best numbering known
};

// One club cap decided: a numbering of the countries' optimal sum whose clubs'
// sum is below `below` (the first found, or the least), or none. Each decision
// has its own problem and clock, so that several can run at once.
struct club_decision {
    int cap = 0;
    numbering_problem q;
    search_clock clock;
    cap_outcome decided;
};

void decide_club_cap(const nested_run& run, club_decision& d, const search_limits& limits,
                     std::int64_t below, bool least_sum)
{
    // The copy holds the parts and classes already; only the cap is the decision's.
    d.q.parts.cap = d.cap;
    cap_request cr;
    cr.problem = &d.q;
    cr.cap = static_cast<int>(run.rq->outer.round);
    cr.least = &run.least;
    cr.limits = &limits;
    cr.symmetric = rotation_keeps_meetings(d.q);
    cr.below = saturating_add(run.countries, below);
    cr.thorough = true;
    cr.least_sum = least_sum;
    d.decided = decide_cap(cr, d.clock);
}

// The numbering of a decision that found one, as the best.
void take_found(nested_run& run, const club_decision& d)
{
    std::vector<int> part = parts_of(d.q, d.decided.numbering);
    run.best = club_score(d.q, d.decided.numbering, part);
    run.out.found = true;
    run.out.found_score = run.best;
    run.out.numbering = d.decided.numbering;
    run.out.part = std::move(part);
}

// The limits of one of `k` decisions at once: a share of the memory each.
search_limits limits_of_one(const search_limits& all, std::size_t k)
{
    search_limits one = all;
    one.jobs = 1;
    one.total_sets = all.total_sets / k;
    one.set_bytes = all.set_bytes / k;
    one.memo_bytes = all.memo_bytes / k;
    return one;
}

// Up to `jobs` club caps between index low and high (excluded), spread evenly.
std::vector<std::size_t> caps_to_decide(std::size_t low, std::size_t high, int jobs)
{
    const std::size_t span = high - low;
    const std::size_t k = std::min(span, static_cast<std::size_t>(std::max(jobs, 1)));
    std::vector<std::size_t> at_index;
    for (std::size_t t = 1; t <= k; ++t) {
        const std::size_t i = low + span * t / (k + 1);
        if (at_index.empty() || i > at_index.back())
            at_index.push_back(i);
    }
    return at_index;
}

// The caps decided at once, one a job; false when one of them ran out of time.
bool decide_at_once(nested_run& run, std::vector<club_decision>& ds)
{
    const search_limits one = limits_of_one(*run.rq->limits, ds.size());
    run_jobs(static_cast<int>(ds.size()), ds.size(),
             [&](std::size_t t) { decide_club_cap(run, ds[t], one, run.q.parts.weight, false); });
    bool timed_out = false;
    for (const club_decision& d : ds) {
        catch_up(*run.clock, d.clock);
        timed_out = timed_out || d.decided.verdict == cap_verdict::timed_out;
    }
    return !timed_out;
}

// The lowest club cap that holds a numbering of the countries' optimal sum,
// found by splitting the caps between the clubs' bound and the best's round, a
// cap for each job at a time; false when time ran out first (the outcome's
// bound then says how far it got).
bool least_club_round(nested_run& run)
{
    const std::vector<int> rounds = meeting_rounds(run.q);
    const auto index_of = [&](std::int64_t round) {
        return static_cast<std::size_t>(std::lower_bound(rounds.begin(), rounds.end(), round) -
                                        rounds.begin());
    };
    std::size_t low = index_of(run.rq->inner_from.round);
    while (rounds[low] < run.best.round) {
        const std::vector<std::size_t> at_index =
            caps_to_decide(low, index_of(run.best.round), run.rq->limits->jobs);
        std::vector<club_decision> ds(at_index.size());
        for (std::size_t t = 0; t < ds.size(); ++t)
            ds[t] = {rounds[at_index[t]], run.q, *run.clock, {}};
        const bool in_time = decide_at_once(run, ds);
        // Every cap below one that holds none holds none; the lowest that holds
        // one gives the best.
        for (std::size_t t = 0; t < ds.size(); ++t) {
            if (ds[t].decided.verdict == cap_verdict::empty && at_index[t] + 1 > low) {
                low = at_index[t] + 1;
                run.out.bound = {rounds[low], 0};
            }
            if (ds[t].decided.verdict == cap_verdict::found) {
                take_found(run, ds[t]);
                break;
            }
        }
        if (!in_time)
            return false;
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
    give_parts(run.q, rq.parts, static_cast<int>(rq.inner_best.round), rq.pinned_part);
    run.least = class_least(run.q, clock, *rq.limits);
    run.countries = saturating_times(rq.outer.sum, run.q.parts.weight);
    run.best = rq.inner_best;
    run.out.bound = rq.inner_from;
    if (least_club_round(run)) {
        // The round is proven; the least sum at it, from any numbering there, so
        // that the numbering written is the same whatever led to the round.
        run.out.bound = {run.best.round, 0};
        club_decision d{static_cast<int>(run.best.round), run.q, clock, {}};
        decide_club_cap(run, d, *rq.limits, run.q.parts.weight, true);
        catch_up(clock, d.clock);
        if (d.decided.verdict == cap_verdict::found) {
            take_found(run, d);
            run.out.proven = true;
            run.out.bound = run.best;
        }
    }
    return run.out;
}
