#include "web/search_adapter.h"

#include "pairopt/optimal_numbering.h"
#include "pairopt/roster_problem.h"

struct page_search {
    roster_problem view;             // the countries numbered as the search numbers them
    std::vector<owner_table> shown;  // the numbering of every Score line, in order
};

namespace {

std::string roster_text(const roster& r)
{
    auto out = std::make_unique<output>();
    open_kept_output(*out);
    output_numbering(r, *out, roster_tails::kept);
    flush_output(*out);
    return std::move(out->kept);
}

}  // namespace

std::string run_search(search_run& run, int seconds)
{
    roster& r = *run.in->pairs;
    run.search = std::make_shared<page_search>();
    make_roster_problem(run.search->view, run.in->sched, r, run.in->kept);
    if (run.report_fd < 0)
        open_kept_report(run.report);
    else
        open_report(run.report, run.report_fd);
    search_clock clock = real_clock(seconds);
    optimal_numbering(run.in->sched, r, clock, run.report, {}, &run.search->shown, run.in->kept);
    return roster_text(r);
}

std::size_t shown_numberings(const search_run& run)
{
    return run.search ? run.search->shown.size() : 0;
}

std::string shown_numbering(const search_run& run, std::size_t k)
{
    // The pairs of a country go on its numbers in the order of the roster's best
    // numbering, which holds the greedy start until the search ends: put them on
    // as pairopt will, and leave that order as it was.
    roster& r = *run.in->pairs;
    const std::vector<pair*> start = r.bestnumbering;
    save_owners(run.search->view, r, run.search->shown[k]);
    std::string text = roster_text(r);
    r.bestnumbering = start;
    return text;
}

std::string latest_numbering(const search_run& run)
{
    const std::size_t n = shown_numberings(run);
    return n == 0 ? std::string() : shown_numbering(run, n - 1);
}
