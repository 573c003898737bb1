#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pairsheet/render.h"
#include "pairsheet/text_sheets.h"
#include "tests/fatal_matcher.h"
#include "tests/numbering_fields.h"
#include "tests/schedule_texts.h"

namespace {

sheet sheet_of(std::string_view text)
{
    input in = input_from_text(text);
    return read_sheet(in);
}

// The numbering of one seeded try of pairseat, written as pairseat writes it.
std::string numbered_lines(field& f, std::uint64_t seed, score& made)
{
    numbering_state t;
    start_numbering(t, f.sched, f.pairs, seed);
    made = numbering_try(t, no_limit);
    save_numbering(f.pairs);
    return written_text([&](output& out) { output_numbering(f.pairs, out); });
}

}  // namespace

// The score line of --countries is worked out from the meetings in the order they
// are written, not from pairseat's meeting table; both must agree on every
// numbering, whatever the groups and the countries.
TEST(Pairsheet, ScoresEveryNumberingAsPairseatDoes)
{
    random_generator random = seeded_generator(12);
    const std::string schedules[] = {two_group_text(12), round_robin_text(14), two_group_text(7)};
    for (const std::string& schedule : schedules) {
        input alone = input_from_text(schedule);
        const int pairs = read_schedule_meetings(alone).npairs;
        for (int run = 0; run < 20; ++run) {
            auto f = read_field(schedule + roster_lines(random_countries(pairs, random)));
            score made;
            const std::string numbered =
                numbered_lines(*f, static_cast<std::uint64_t>(random_value(random)), made);
            const country_rounds again = score_numbering(sheet_of(schedule + numbered));
            EXPECT_EQ(again.total, made);
        }
    }
}

// A pair card reads the pair's meetings in round order; a pair that meets itself
// is at its table once, not twice.
TEST(Pairsheet, IndexesEachPairsMeetingsInRoundOrder)
{
    const sheet s =
        sheet_of("3 2 1 5\n1 1 2 3\n2 4 1 3\n4 5 1 2\n" + roster_lines({0, 1, 2, 3, 4}));
    const pair_index where = index_pairs(s);
    auto slots_of = [&](std::size_t p) {
        return std::vector<std::uint32_t>(
            where.slots.begin() + static_cast<std::ptrdiff_t>(where.start[p]),
            where.slots.begin() + static_cast<std::ptrdiff_t>(where.start[p + 1]));
    };
    EXPECT_EQ(slots_of(1), (std::vector<std::uint32_t>{0, 3, 5}));
    EXPECT_EQ(slots_of(2), (std::vector<std::uint32_t>{1, 2, 5}));
    EXPECT_EQ(slots_of(4), (std::vector<std::uint32_t>{2, 4}));
    EXPECT_EQ(slots_of(5), (std::vector<std::uint32_t>{4}));
}

// The page in the browser reads and renders in one process, again and again:
// a refused roster leaves nothing behind that spoils the next one.
TEST(Pairsheet, RendersIntoATextAfterARefusedRoster)
{
    const std::string schedule = "1 1 1 2\n1 2\n";
    EXPECT_FATAL(sheet_of(schedule + "Ann,Bo,1,X\n"),
                 "Pair 2 missing: the roster ends after 1 of the schedule's 2 pairs");
    sheet_options o;
    o.tables = true;
    o.countries = true;
    EXPECT_EQ(render_sheets_text(sheet_of(schedule + "Ann,Bo,1,X\nCy,Di,2,X\n"), o),
              "Table 1\nRound 1: 1 Ann & Bo against 2 Cy & Di\n\n"
              "X: pairs 1, 2\nRound 1, table 1: 1 Ann & Bo against 2 Cy & Di\nLatest round 1\n\n"
              "Score 1/1\n");
}
