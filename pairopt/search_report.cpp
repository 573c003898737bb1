/*
 * Formats each event of a search as one line of text in a local buffer and hands it to a single
 * writer, which sends it to a file or appends it to a string in the report.
 */
#include "search_report.h"

namespace {

void write_line(search_report& report, const char* line)
{
    // Without a file the lines pile up in order in `kept`, newlines included.
    if (report.file == nullptr) {
        report.kept += line;
        return;
    }
    std::fputs(line, report.file);
    // Flushed per line, so that progress shows at once even when the file is a buffered pipe.
    std::fflush(report.file);
}

}  // namespace

void report_lower_bound(search_report& report, round_sum bound)
{
    char line[128];
    // The cast makes the argument match %lld whatever integer type the sum has.
    std::snprintf(line, sizeof line, "Lower bound %d/%lld\n", bound.round,
                  static_cast<long long>(bound.sum));
    write_line(report, line);
}

void report_score(search_report& report, round_sum found, double seconds)
{
    char line[128];
    // Round 18, sum 5000 and 1.5 seconds give "Score 18/5000 after 1.50 seconds".
    std::snprintf(line, sizeof line, "Score %d/%lld after %.2f seconds\n", found.round,
                  static_cast<long long>(found.sum), seconds);
    write_line(report, line);
}

void report_optimal(search_report& report, round_sum best, double seconds)
{
    char line[128];
    std::snprintf(line, sizeof line, "Optimal score %d/%lld, proven in %.2f seconds\n", best.round,
                  static_cast<long long>(best.sum), seconds);
    write_line(report, line);
}

void report_time_limit(search_report& report, round_sum best, round_sum bound)
{
    // Two rounds and two sums at their widest, 11 and 20 characters each, make 110 with the text.
    char line[160];
    std::snprintf(line, sizeof line,
                  "Time limit reached: best score %d/%lld, lower bound %d/%lld\n", best.round,
                  static_cast<long long>(best.sum), bound.round, static_cast<long long>(bound.sum));
    write_line(report, line);
}
