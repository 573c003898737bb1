#include "pairopt/incumbent/incumbent.h"

#include "pairopt/core/fixed.h"
#include "pairopt/incumbent/search_report.h"

namespace {

// A watched cap that the best and the bound leave nothing to find in.
bool moot(const cap_watch& w, score best, score bound)
{
    const int cap = w.cap.load();
    if (cap < 0)
        return false;
    // The climb from the bound searches the bound's own round: a descent that
    // meets it would search that cap twice.
    if (w.lower_round)
        return cap <= bound.round || cap >= best.round;
    return cap < bound.round || cap > best.round;
}

// Halts every search whose cap is moot now, and every one once the best reaches
// the bound; under the lock.
void halt_moot(incumbent& inc)
{
    if (inc.watches == nullptr)
        return;
    const bool proven = !score_beats(inc.bound, inc.best_score);
    for (cap_watch* w : *inc.watches)
        if (proven || moot(*w, inc.best_score, inc.bound))
            w->halt = true;
}

// The best score's copy for readers without the lock; under the lock.
void publish_best(incumbent& inc)
{
    inc.version.fetch_add(1);
    inc.best_round = inc.best_score.round;
    inc.best_sum = inc.best_score.sum;
    inc.version.fetch_add(1);
}

// The bound on the status line, when there is one.
void show_bound(incumbent& inc)
{
    if (inc.status == nullptr)
        return;
    inc.status->bounded = true;
    inc.status->bound_round = inc.bound.round;
    inc.status->bound_sum = inc.bound.sum;
}

}  // namespace

void open_incumbent(incumbent& inc, const numbering_problem& p, score bound,
                    const owner_table& start, search_clock& clock, report_stream& report,
                    std::vector<owner_table>* shown)
{
    inc.problem = &p;
    inc.report = &report;
    inc.shown = shown;
    inc.status = clock.status;
    inc.bound = bound;
    inc.told_bound = bound;
    show_bound(inc);
    report_lower_bound(report, bound);
    post_numbering(inc, start, clock);
}

bool post_numbering(incumbent& inc, const owner_table& owner, search_clock& clock)
{
    // Every step keeps to the fixed numbers; one that did not is no numbering of
    // this problem, whatever its score.
    if (!honours_fixed(*inc.problem, owner))
        return false;
    const score found = numbering_score(*inc.problem, owner);
    const std::lock_guard<std::mutex> hold(inc.lock);
    if (!score_beats(found, inc.best_score))
        return false;
    inc.best = owner;
    inc.best_score = found;
    publish_best(inc);
    if (inc.shown != nullptr)
        inc.shown->push_back(owner);
    if (inc.status != nullptr) {
        inc.status->found = true;
        inc.status->best_round = found.round;
        inc.status->best_sum = found.sum;
    }
    report_score(*inc.report, found, clock);
    halt_moot(inc);
    return true;
}

void post_bound(incumbent& inc, score bound, search_clock& clock, bool tell)
{
    const std::lock_guard<std::mutex> hold(inc.lock);
    if (!score_beats(inc.bound, bound))
        return;
    inc.bound = bound;
    show_bound(inc);
    halt_moot(inc);
    // Reaching the best is the Optimal line's to say.
    if (!tell || !score_beats(inc.told_bound, bound) || !score_beats(bound, inc.best_score))
        return;
    inc.told_bound = bound;
    report_bound_raised(*inc.report, bound, elapsed_seconds(clock));
}

score best_now(const incumbent& inc)
{
    for (;;) {
        const std::uint64_t before = inc.version.load();
        const score s{inc.best_round.load(), inc.best_sum.load()};
        if (before % 2 == 0 && inc.version.load() == before)
            return s;
    }
}

void read_incumbent(incumbent& inc, owner_table& best, score& best_score, score& bound)
{
    const std::lock_guard<std::mutex> hold(inc.lock);
    best = inc.best;
    best_score = inc.best_score;
    bound = inc.bound;
}

std::int64_t sum_to_beat(const incumbent& inc, int cap)
{
    const score best = best_now(inc);
    return best.round == cap ? best.sum : most_sum_value;
}
