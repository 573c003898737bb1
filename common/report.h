// The report lines of the search, written on standard error as they happen, or
// kept for a test. A line that cannot be written is dropped: a report never fails
// the run.
#pragma once

#include <string>
#include <string_view>

struct report_stream {
    int fd = -1;  // -1 keeps the lines in `kept`
    std::string kept;
};

void open_report(report_stream& r, int fd);
void open_kept_report(report_stream& r);

// Writes one whole line, its line feed included, at once.
void write_report(report_stream& r, std::string_view line);
