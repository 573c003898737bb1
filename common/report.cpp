#include "report.h"

#include <unistd.h>

#include "output.h"

void open_report(report_stream& r, int fd)
{
    r.fd = fd;
    r.kept.clear();
}

void open_kept_report(report_stream& r) { open_report(r, -1); }

void write_report(report_stream& r, std::string_view line)
{
    if (r.progress != nullptr)
        erase_progress(*r.progress);
    if (r.fd < 0) {
        r.kept += line;
        return;
    }
    // A line that nobody reads any more is dropped; the search goes on.
    write_whole(r.fd, line);
}
