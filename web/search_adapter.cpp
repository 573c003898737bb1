#include "web/search_adapter.h"

#include "pairopt/levelled_numbering.h"
#include "pairopt/roster_levels.h"
#include "pairopt/roster_problem.h"

// The numberings of the Score lines, and the roster's pairs seen as the search
// sees them, made from the same roster the same way: the countries (or the one
// level's values) of a search of one level, the units of a search of several.
struct page_search {
    std::vector<level_values> levels;
    roster_problem view;
    roster_levels units;
    levelled_shown shown;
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

void make_view(page_search& search, const page_input& in)
{
    const roster& r = *in.pairs;
    if (in.levels != default_levels()) {
        const std::vector<level_line> lines = roster_level_lines(r, read_roster_fixes(r));
        for (const std::string& level : in.levels)
            search.levels.push_back(values_at(level, lines));
    }
    if (search.levels.size() > 1)
        make_roster_levels(search.units, in.sched, r, search.levels, in.kept);
    else
        make_roster_problem(search.view, in.sched, r, in.kept,
                            search.levels.empty() ? nullptr : &search.levels[0]);
}

bool several_levels(const search_run& run) { return run.search->levels.size() > 1; }

}  // namespace

std::string run_search(search_run& run, int seconds)
{
    roster& r = *run.in->pairs;
    run.search = std::make_shared<page_search>();
    make_view(*run.search, *run.in);
    if (run.report_fd < 0)
        open_kept_report(run.report);
    else
        open_report(run.report, run.report_fd);
    search_clock clock = real_clock(seconds);
    levelled_numbering(run.in->sched, r, run.in->levels, clock, run.report, {}, run.in->kept,
                       &run.search->shown);
    return roster_text(r);
}

std::size_t shown_numberings(const search_run& run)
{
    if (!run.search)
        return 0;
    return several_levels(run) ? run.search->shown.units.size() : run.search->shown.owners.size();
}

std::string shown_numbering(const search_run& run, std::size_t k)
{
    // The pairs of a country (a unit) go on its numbers in the order of the
    // roster's best numbering, which holds the search's start until it ends:
    // put them on as pairopt will, and leave that order as it was.
    roster& r = *run.in->pairs;
    const std::vector<pair*> start = r.bestnumbering;
    if (several_levels(run))
        save_units(run.search->units, r, run.search->shown.units[k]);
    else
        save_owners(run.search->view, r, run.search->shown.owners[k]);
    std::string text = roster_text(r);
    r.bestnumbering = start;
    return text;
}

std::string latest_numbering(const search_run& run)
{
    const std::size_t n = shown_numberings(run);
    return n == 0 ? std::string() : shown_numbering(run, n - 1);
}
