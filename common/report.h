// The report lines of the search, written on standard error as they happen, or
// kept for a test. A line that cannot be written is dropped: a report never fails
// the run.
#pragma once

#include <string>
#include <string_view>

#include "progress.h"

struct report_stream {
    int fd = -1;  // -1 keeps the lines in `kept`
    std::string kept;
    progress_line* progress = nullptr;  // a status line to erase before each line, or none
};

void open_report(report_stream& r, int fd);
void open_kept_report(report_stream& r);

// Writes one whole line, its line feed included, at once, on a line of its own:
// a status line that stands there is erased first.
void write_report(report_stream& r, std::string_view line);
