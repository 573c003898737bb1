// The page's one way into the exact search of pairopt: the search run on a schedule
// and roster already read, its report lines on standard error as the command line
// writes them, and the text of the numbering behind every Score line, so that a
// search stopped from outside still leaves its best numbering.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "web/page_steps.h"

struct page_search;  // pairopt's view of the roster and the numbering of the last Score line

struct search_run {
    page_input* in = nullptr;
    std::FILE* report_file = stderr;  // where the report lines go, as they come
    std::shared_ptr<page_search> search;
};

// Runs the search for at most `seconds` and returns the numbered roster, the same
// bytes that pairopt writes for this input and time limit.
std::string run_search(search_run& run, int seconds);

// The numbered roster of the last Score line written so far; empty before the first.
std::string latest_numbering(const search_run& run);
