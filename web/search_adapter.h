// The page's one way into the exact search of pairopt: the search run on a schedule
// and roster already read, its report lines on standard error as the command line
// writes them, and the numbering behind every Score line, so that a search stopped
// from outside still leaves its best numbering.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "common/report.h"
#include "web/page_steps.h"

struct page_search;  // pairopt's view of the roster and the numberings of the Score lines

struct search_run {
    page_input* in = nullptr;
    int report_fd = 2;  // where the report lines go, as they come; -1 keeps them
    report_stream report;
    std::shared_ptr<page_search> search;
};

// Runs the search for at most `seconds` and returns the numbered roster, the same
// bytes that pairopt writes for this input and time limit (and --keep and
// --moves, with the numbering kept, and --separate, with levels chosen), each
// line with its tags.
std::string run_search(search_run& run, int seconds);

// How many Score lines the search has written so far.
std::size_t shown_numberings(const search_run& run);

// The numbered roster behind Score line k (from 0), as pairopt would write it.
std::string shown_numbering(const search_run& run, std::size_t k);

// The numbered roster of the last Score line written so far; empty before the first.
std::string latest_numbering(const search_run& run);
