// pairsheet: reads a meeting schedule followed by a numbered roster (line k is
// the pair with pair number k) and writes the sheets a director hands out: round
// lists, table cards, pair cards, the compatriot report, CSV or printable HTML.
// --check reads the schedule alone, and the byes of a numbered roster after it,
// and says what is unusual in it.
#include <unistd.h>

#include <utility>

#include "check.h"
#include "common/cli.h"
#include "common/subr.h"
#include "options.h"
#include "render.h"

namespace {

constexpr program_help help{
    "pairsheet",
    R"(Usage: pairsheet [--names] [--rounds] [--tables] [--pairs] [--countries] [--html]
                 [--title TEXT]
       pairsheet --csv
       pairsheet --check
       pairsheet --help | --version

Reads a meeting schedule followed by a numbered roster, line k for the pair of
pair number k as pairseat and pairopt write it, and writes the sheets of the
event on standard output: the round lists, or the sheets chosen, an empty line
apart. Errors go to standard error.

Options:
  --names      every player by name, with pair number, seat and first table
  --rounds     the round lists: every table of every round (the default)
  --tables     one card per table: the two pairs at it in each round
  --pairs      one card per pair: its table and opponent in each round
  --countries  the meetings of compatriots, each country's latest round, and
               the score of the numbering
  --html       one printable HTML document of the players by name, round
               lists, table cards and pair cards (or of those chosen), each
               card whole on one A4 or Letter page
  --title TEXT the event, date or session, at the head of every printed page
               and of the text sheets
  --csv        the round lists as CSV
  --check      what is unusual in the schedule alone (of a roster after it
               only the byes, bye=yes, are read); exit status 0 when
               nothing is, 1 when something is reported
  --help       this text
  --version    the version

Example: { tworota 12; cat )" SUITE_EXAMPLES R"(/numbered24.txt; } | pairsheet --html > sheets.html

More in the manual: man pairsheet
)"};

// Writes what the options ask for and returns the exit status.
int run(const sheet_options& o, output& out)
{
    hint_at_terminal(STDIN_FILENO, help.name,
                     o.check ? "a meeting schedule" : "a meeting schedule and a numbered roster");
    input in = input_from_fd(STDIN_FILENO);
    if (o.check) {
        schedule_meetings sched = read_schedule_meetings(in);
        // At a terminal the schedule alone is typed; a numbered roster piped in
        // after it names the byes, whose meetings are none.
        numbered_roster byes;
        if (::isatty(STDIN_FILENO) != 1)
            byes.byes = byes_after_schedule(in, sched.npairs);
        const sheet s = make_sheet(std::move(sched), std::move(byes));
        const bool unusual = write_check(out, s) > 0;
        flush_output(out);
        return unusual ? 1 : 0;
    }
    const sheet s = read_sheet(in);
    for (const std::string& warning : s.roster.warnings)
        write_warning(warning);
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
        if (answer_help(o.help, help, out))
            return 0;
        return run(o, out);
    } catch (...) {
        return report_failure();
    }
}
