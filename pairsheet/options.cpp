/*
 * Turns the argument list into a sheet_options in one pass from left to right, then refuses
 * choices that do not combine and falls back to the round lists. Plain switches are looked up as a
 * pointer to the field they set, while --title and --separate take the argument after them. The
 * parsing relies on usage_error not returning: the code after each call assumes that the test
 * before it failed.
 */
#include "options.h"

#include <string>
#include <string_view>

#include "common/cli.h"

namespace {

bool* option_flag(sheet_options& o, std::string_view arg)
{
    if (arg == "--names")
        return &o.names;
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
    // Each bool counts as 0 or 1. --check with --separate alone passes the first test and is
    // refused by the last one.
    const int sections = o.names + o.rounds + o.tables + o.pairs + o.countries;
    if (o.check && (sections > 0 || o.csv || o.html || !o.title.empty()))
        usage_error("pairsheet", "--check combines with no other option");
    if (o.csv && !o.title.empty())
        usage_error("pairsheet", "--title has no CSV form");
    if (o.csv && (o.html || o.names || o.tables || o.pairs || o.countries))
        usage_error("pairsheet", "--csv writes the round lists and combines only with --rounds");
    if (o.html && o.countries)
        usage_error("pairsheet", "--countries has no HTML form");
    if (o.separate && !o.countries)
        usage_error("pairsheet",
                    "--separate chooses the levels of --countries, which is not asked for");
}

}  // namespace

sheet_options parse_options(int argc, const char* const* argv)
{
    sheet_options o;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help ends the parsing at once, so the mixes of earlier arguments are not judged, though
        // a bad argument before it has already stopped the program.
        o.help = help_word(arg);
        if (o.help != help_request::none)
            return o;
        if (arg == "--title") {
            if (i + 1 == argc)
                usage_error("pairsheet", "--title wants a text: the event, its date or session");
            // The next argument is taken as it stands, even with a leading dash; a repeated
            // --title replaces the earlier one.
            o.title = argv[++i];
            continue;
        }
        if (arg == "--separate") {
            if (i + 1 == argc)
                usage_error("pairsheet", levels_wanted);
            o.levels = parse_levels(argv[++i], "pairsheet");
            o.separate = true;
            continue;
        }
        if (bool* flag = option_flag(o, arg)) {
            *flag = true;
            continue;
        }
        // A lone "-" is reported as an unexpected argument, not as an option.
        if (arg.size() > 1 && arg[0] == '-')
            usage_error("pairsheet", "unknown option " + std::string(arg));
        usage_error("pairsheet",
                    "unexpected argument " + std::string(arg) + ": pairsheet reads standard input");
    }
    refuse_bad_mixes(o);
    // With --html, no choice means every part it has; see render_sheets.
    if (!o.check && !o.csv && !o.html && !o.names && !o.tables && !o.pairs && !o.countries)
        o.rounds = true;
    return o;
}
