#include "web/search_adapter.h"

#include "pairopt/optimal_numbering.h"
#include "pairopt/roster_problem.h"

struct page_search {
    roster_problem view;  // the countries numbered as the search numbers them
    owner_table latest;   // the numbering of the last Score line
};

namespace {

std::string roster_text(const roster& r)
{
    auto out = std::make_unique<output>();
    open_kept_output(*out);
    output_numbering(r, *out);
    flush_output(*out);
    return std::move(out->kept);
}

}  // namespace

std::string run_search(search_run& run, int seconds)
{
    roster& r = *run.in->pairs;
    run.search = std::make_shared<page_search>();
    make_roster_problem(run.search->view, run.in->sched, r);
    search_clock clock = real_clock(seconds);
    search_report report;
    report.file = run.report_file;
    report.numbering = &run.search->latest;
    optimal_numbering(run.in->sched, r, clock, report);
    return roster_text(r);
}

std::string latest_numbering(const search_run& run)
{
    if (!run.search || run.search->latest.empty())
        return {};
    // The pairs of a country go on its numbers in the order of the roster's best
    // numbering, which holds the greedy start until the search ends: put them on
    // as pairopt will, and leave that order as it was.
    roster& r = *run.in->pairs;
    const std::vector<pair*> start = r.bestnumbering;
    save_owners(run.search->view, r, run.search->latest);
    std::string text = roster_text(r);
    r.bestnumbering = start;
    return text;
}
