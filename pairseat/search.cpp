#include "search.h"

#include <string>

namespace {

std::string text(std::int64_t value) { return std::to_string(value); }

// Seconds after the first extension check beyond which the budget stops growing.
constexpr std::int64_t horizon = 900;

// 1 plus the whole seconds (truncated) since the first extension check, which
// gives 1.
std::int64_t usertime(search& s, search_clock& clock)
{
    const double now = elapsed_seconds(clock);
    if (!s.checked) {
        s.checked = true;
        s.first_check = now;
    }
    return 1 + static_cast<std::int64_t>(now - s.first_check);
}

void extend_budget(search& s, search_clock& clock, report_stream& reports)
{
    const std::int64_t tenfold = saturating_times(10, s.try_number);
    if (tenfold <= s.budget)
        return;
    // Until 90 seconds have passed the cap is at least ten times the try number;
    // after that it shrinks, and from 900 seconds on it is 0.
    const std::int64_t cap = saturating_times(horizon / usertime(s, clock), s.try_number);
    std::int64_t budget = s.budget;
    if (cap >= tenfold)
        budget = tenfold;
    else if (cap > s.budget)
        budget = cap;
    if (budget == s.budget)
        return;
    s.budget = budget;
    write_report(reports, "Extending search to " + text(budget) + " tries\n");
}

}  // namespace

std::int64_t initial_budget(int totalpairs)
{
    const std::int64_t n = totalpairs;
    return saturating_times(10, saturating_times(n, n));
}

void start_search(search& s, int totalpairs)
{
    s = search{};
    s.budget = initial_budget(totalpairs);
}

bool next_try(search& s)
{
    ++s.try_number;
    return s.try_number <= s.budget;
}

score search_limit(const search& s) { return s.found ? s.best : no_limit; }

bool record_try(search& s, score made, search_clock& clock, report_stream& reports)
{
    if (s.found && !score_beats(made, s.best))
        return false;
    write_report(reports, "At try " + text(s.try_number) + "(" + text(s.budget) + ") round " +
                              score_text(made) + " beats " + score_text(s.best) + "\n");
    extend_budget(s, clock, reports);
    s.found = true;
    s.best = made;
    s.best_try = s.try_number;
    return true;
}

bool search_once(search& s, numbering_state& t, search_clock& clock, report_stream& reports)
{
    // No numbering beats round 0 and sum 0: the remaining tries would all be
    // abandoned at once.
    if (s.found && s.best.round == 0 && s.best.sum == 0)
        return false;
    // A stop asked for by a signal ends the search after the try under way, as if
    // the budget were spent there; reading the flag reads no clock.
    if (stop_requested(clock))
        return false;
    if (!next_try(s))
        return false;
    if (record_try(s, numbering_try(t, search_limit(s)), clock, reports))
        save_numbering(*t.pairs);
    // The status line's clock is read every so many tries only: a try of a small
    // field takes well under a microsecond.
    constexpr std::int64_t tries_between_looks = 64;
    if (clock.progress != nullptr && s.try_number % tries_between_looks == 0) {
        show_status(s, *clock.status);
        redraw_when_due(clock, elapsed_seconds(clock));
    }
    return true;
}

void run_search(search& s, numbering_state& t, search_clock& clock, report_stream& reports)
{
    while (search_once(s, t, clock, reports)) {
    }
}

search_status status_of(const search& s)
{
    search_status status;
    show_status(s, status);
    return status;
}

void show_status(const search& s, search_status& status)
{
    status.tries = s.try_number;
    status.budget = s.budget;
    status.found = s.found;
    status.best_round = s.best.round;
    status.best_sum = s.best.sum;
}

void report_final(const search& s, report_stream& reports)
{
    write_report(reports, "Found best possibility at try " + text(s.best_try) + "(" +
                              text(s.budget) + "), score " + score_text(s.best) + "\n");
}
