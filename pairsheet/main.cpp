// pairsheet: reads a meeting schedule followed by a numbered roster (line k is
// the pair with pair number k) and writes the sheets a director hands out: round
// lists, table cards, pair cards, the compatriot report, CSV or printable HTML.
// --check reads the schedule alone and says what is unusual in it.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "check.h"
#include "options.h"
#include "render.h"
#include "subr.h"

namespace {

// Someone who starts the program at a prompt sees why nothing happens.
void hint_at_terminal(const sheet_options& o)
{
    if (isatty(STDIN_FILENO) == 0)
        return;
    std::fputs(o.check ? "pairsheet: reading a meeting schedule from the terminal; end it with "
                         "Ctrl-D\n"
                       : "pairsheet: reading a meeting schedule and a numbered roster from the "
                         "terminal; end it with Ctrl-D\n",
               stderr);
}

// Writes what the options ask for and returns the exit status.
int run(const sheet_options& o, output& out)
{
    hint_at_terminal(o);
    input in = input_from_fd(STDIN_FILENO);
    if (o.check) {
        const sheet s = make_sheet(read_schedule_meetings(in), {});
        const bool unusual = write_check(out, s) > 0;
        flush_output(out);
        return unusual ? 1 : 0;
    }
    const sheet s = read_sheet(in);
    render_sheets(out, s, o);
    flush_output(out);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    static output out;
    open_output(out, STDOUT_FILENO);
    try {
        const sheet_options o = parse_options(argc - 1, argv + 1);
        if (o.action == sheet_action::help) {
            put_text(out, pairsheet_usage);
        } else if (o.action == sheet_action::version) {
            put_text(out, "pairsheet " SUITE_VERSION "\n");
        }
        if (o.action != sheet_action::write) {
            flush_output(out);
            return 0;
        }
        return run(o, out);
    } catch (...) {
        return report_failure();
    }
}
