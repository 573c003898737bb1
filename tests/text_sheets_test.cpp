// The text sheets of pairsheet: the score line of the countries.
#include "pairsheet/text_sheets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
TEST(TextSheets, ScoresEveryNumberingAsPairseatDoes)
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
            const level_scores again = score_sheet(sheet_of(schedule + numbered));
            EXPECT_EQ(again, level_scores{made});
        }
    }
}
