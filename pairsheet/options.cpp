#include "options.h"

#include <string>

#include "subr.h"

const std::string_view pairsheet_usage =
    R"(Usage: pairsheet [--rounds] [--tables] [--pairs] [--countries] [--html]
       pairsheet --csv
       pairsheet --check
Reads a meeting schedule followed by a numbered roster (line k is the pair with
pair number k, as pairseat and pairopt write it) and writes the sheets of the
event on standard output:
  --rounds     the round lists: every table of every round (the default)
  --tables     one card per table: the two pairs at it in each round
  --pairs      one card per pair: its table and opponent in each round
  --countries  the meetings of compatriots, each country's latest round, and
               the score of the numbering
  --html       one printable HTML document of the round lists, table cards and
               pair cards (or of those chosen)
  --csv        the round lists as CSV
  --check      what is unusual in the schedule alone (no roster is read);
               exit status 0 when nothing is, 1 when something is reported
  --help       this text
  --version    the version
Example: { tworota 12; pairseat < event.txt; } | pairsheet --html > sheets.html
)";

namespace {

[[noreturn]] void refuse(const std::string& what) { error(what + " (see pairsheet --help)"); }

bool* option_flag(sheet_options& o, std::string_view arg)
{
    if (arg == "--rounds")
        return &o.rounds;
    if (arg == "--tables")
        return &o.tables;
    if (arg == "--pairs")
        return &o.pairs;
    if (arg == "--countries")
        return &o.countries;
    if (arg == "--check")
        return &o.check;
    if (arg == "--csv")
        return &o.csv;
    if (arg == "--html")
        return &o.html;
    return nullptr;
}

// --check and --csv stand alone; the compatriot report has no HTML form.
void refuse_bad_mixes(const sheet_options& o)
{
    const int sections = o.rounds + o.tables + o.pairs + o.countries;
    if (o.check && (sections > 0 || o.csv || o.html))
        refuse("--check combines with no other option");
    if (o.csv && (o.html || o.tables || o.pairs || o.countries))
        refuse("--csv writes the round lists and combines only with --rounds");
    if (o.html && o.countries)
        refuse("--countries has no HTML form");
}

}  // namespace

sheet_options parse_options(int argc, const char* const* argv)
{
    sheet_options o;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "--version") {
            o.action = arg == "--help" ? sheet_action::help : sheet_action::version;
            return o;
        }
        if (bool* flag = option_flag(o, arg)) {
            *flag = true;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-')
            refuse("unknown option " + std::string(arg));
        refuse("unexpected argument " + std::string(arg) + ": pairsheet reads standard input");
    }
    refuse_bad_mixes(o);
    // With --html, no choice means every part it has; see render_sheets.
    if (!o.check && !o.csv && !o.html && !o.tables && !o.pairs && !o.countries)
        o.rounds = true;
    return o;
}
