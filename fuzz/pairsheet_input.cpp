// Fuzz target: the whole input of pairsheet, a meeting schedule and a numbered
// roster, read as the program reads it and written as every sheet. Either the
// reading stops with one of the suite's messages, or the HTML holds no markup
// that the roster's texts brought in, and the CSV holds one line per table of
// every round under its header line (none for a meeting of two byes).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/subr.h"
#include "fuzz/checks.h"
#include "pairsheet/check.h"
#include "pairsheet/render.h"

namespace {

// Larger fields only take longer; the command line's cases cover their limits.
constexpr std::size_t most_meetings = 20000;

// The sheet with every text of the roster replaced by one letter.
sheet plain_copy(const sheet& s)
{
    sheet plain = s;
    for (numbered_pair& p : plain.roster.pairs)
        p.name1 = p.name2 = "x";
    for (std::string& c : plain.roster.countries)
        c = "x";
    return plain;
}

void require_sheets(const sheet& s)
{
    sheet_options o;
    o.rounds = o.tables = o.pairs = o.countries = true;
    const std::string text = render_sheets_text(s, o);
    require(s.rounds == 0 || text.rfind("Round 1\n", 0) == 0, "the round lists do not come first");
    o = sheet_options{};
    o.html = true;
    const std::string html = render_sheets_text(s, o);
    const std::string plain = render_sheets_text(plain_copy(s), o);
    require(std::count(html.begin(), html.end(), '<') ==
                std::count(plain.begin(), plain.end(), '<'),
            "a text of the roster became markup");
    o = sheet_options{};
    o.csv = true;
    const std::string csv = render_sheets_text(s, o);
    std::int64_t rows = 0;  // a meeting of two byes seats nobody
    for (int r = 1; r <= s.rounds; ++r)
        for (int t = 1; t <= s.tables; ++t)
            rows += with_bye(s, meeting_at(s, r, t)) && sitting_out(s, meeting_at(s, r, t)) == 0
                        ? 0
                        : 1;
    require(std::count(csv.begin(), csv.end(), '\n') == 1 + rows,
            "the CSV is not one line per table of every round");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        input in = input_from_text(text);
        schedule_meetings sched = read_schedule_meetings(in);
        if (sched.numbers.size() / 2 > most_meetings || sched.npairs > 100000)
            return -1;
        static output out;
        open_kept_output(out);
        write_check(out, make_sheet(sched, {}));
        flush_output(out);
        require(!out.kept.empty() && out.kept.back() == '\n', "--check wrote no whole line");
        numbered_roster roster = read_numbered_roster(in, sched.npairs);
        require_sheets(make_sheet(std::move(sched), std::move(roster)));
    } catch (const fatal_error& failure) {
        require_suite_message(
            failure.message,
            {"read_number", "pair number in meeting data(%d) should be between %d and %d",
             "group size(%d) should be between %d and %d",
             "group sizes add up to more than %d pairs", "Pair %d bad format: %s",
             "Pair %d missing: the roster ends after %d of the schedule's %d pairs",
             "Roster line after pair %d, the schedule's last, is one too many: %s",
             "Roster line for a schedule without pairs: %s", "Pair %d bad tag %s",
             "Pair %d bad number=%s", "Pair %d bad bye=%s", "Pair %d tag number twice: %s",
             "Pair %d tag bye twice: %s"});
    }
    return 0;
}
