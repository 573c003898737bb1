/*
 * Writes report lines unbuffered, to a descriptor or into the kept string, once the status line is
 * out of the way.
 */
#include "report.h"

#include <cerrno>
#include <unistd.h>

void open_report(report_stream& r, int fd)
{
    r.fd = fd;
    r.kept.clear();
}

void open_kept_report(report_stream& r) { open_report(r, -1); }

void write_report(report_stream& r, std::string_view line)
{
    // Comes before the test of fd, so kept reports erase the status line too.
    if (r.progress != nullptr)
        erase_progress(*r.progress);
    if (r.fd < 0) {
        r.kept += line;
        return;
    }
    while (!line.empty()) {
        ssize_t wrote = ::write(r.fd, line.data(), line.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;  // nobody reads the reports any more; the search goes on
        line.remove_prefix(static_cast<std::size_t>(wrote));
    }
}
