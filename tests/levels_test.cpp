// The levels by which pairs are kept apart: the --separate list, each pair's
// value at a level, and the score level after level, held to a count pair by
// pair on small fields.
#include "pairseat/levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fatal_matcher.h"
#include "tests/random_draws.h"
#include "tests/schedule_texts.h"

namespace {

using names = std::vector<std::string>;

}  // namespace

TEST(Levels, ReadsAListInOrderOfPriorityNamesAsTheyStand)
{
    struct {
        std::string list;
        names levels;
    } cases[] = {
        {"country", {"country"}},
        {"club", {"club"}},
        {"country,club,family", {"country", "club", "family"}},
        {"family,country", {"family", "country"}},
        // Blanks belong to the name, as they belong to a tag's key.
        {"country, club", {"country", " club"}},
        {"Club,club", {"Club", "club"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(parse_levels(c.list, "pairsheet"), c.levels);
    }
    EXPECT_EQ(level_tag_keys({"club", "country", "family"}), (names{"club", "family"}));
    EXPECT_EQ(default_levels(), names{"country"});
}

TEST(Levels, RefusesAnEmptyNameANameTwiceAndTheSuitesOwnTags)
{
    struct {
        std::string list, message;
    } cases[] = {
        {"", "--separate wants a list of levels, such as country,club"},
        {",", "--separate ,: a level without a name"},
        {"country,", "--separate country,: a level without a name"},
        {",club", "--separate ,club: a level without a name"},
        {"country,,club", "--separate country,,club: a level without a name"},
        {"country,country", "--separate country,country: level country named twice"},
        {"club,country,club", "--separate club,country,club: level club named twice"},
        {"country,number", "--separate country,number: number is a tag the suite reads for "
                           "itself, not a level"},
        {"bye", "--separate bye: bye is a tag the suite reads for itself, not a level"},
        {"club=Oslo", "--separate club=Oslo: level club=Oslo holds '=', which no tag key does"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_FATAL(parse_levels(c.list, "pairopt"), c.message + " (see pairopt --help)");
    }
}

TEST(Levels, GivesEachLineItsValueAndLeavesAPairWithoutOneAlone)
{
    const std::vector<level_line> lines = {
        {"NOR", ",club=Oslo", false},
        {"SWE", ",number=2,club=Lund", false},
        {"NOR", "", false},
        {"BYE", ",bye=yes,club=Oslo", true},
        {"SWE", ",club=,family=Berg", false},
        {"NOR", ",club=Oslo,club=Lund", false},
        {"BYE", ",club= Oslo", false},
    };
    struct {
        std::string level;
        names values;
        std::vector<int> of_line;
    } cases[] = {
        // A bye is alone, its value kept in its place so that the values keep the
        // order of their first lines.
        {"country", {"NOR", "SWE", "BYE"}, {0, 1, 0, -1, 1, 0, 2}},
        // No tag and an empty value are alone; a key twice: the first counts.
        {"club", {"Oslo", "Lund", " Oslo"}, {0, 1, -1, -1, -1, 0, 2}},
        {"family", {"Berg"}, {-1, -1, -1, -1, 0, -1, -1}},
        {"team", {}, {-1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const level_values at = values_at(c.level, lines);
        EXPECT_EQ(at.name, c.level);
        EXPECT_EQ(at.values, c.values);
        EXPECT_EQ(at.of_line, c.of_line);
    }
}

namespace {

// A field drawn at random: per pair number its country, its tags and whether it
// is a bye, with at most three clubs and two families.
struct drawn_field {
    std::vector<std::string> countries;
    std::vector<std::string> tails;
    std::vector<bool> byes;
};

drawn_field draw_field(int pairs, random_generator& g)
{
    drawn_field f;
    for (int k = 0; k < pairs; ++k) {
        f.countries.push_back(std::string(1, static_cast<char>('A' + draw_below(g, 3))));
        std::string tail;
        if (draw_below(g, 4) > 0)
            tail += ",club=c" + std::to_string(draw_below(g, 3));
        if (draw_below(g, 2) > 0)
            tail += ",family=f" + std::to_string(draw_below(g, 2));
        f.tails.push_back(tail);
        f.byes.push_back(draw_below(g, 8) == 0);
    }
    return f;
}

// The pair's value at a level read straight from its drawn text; empty when it
// is alone there.
std::string raw_value(const drawn_field& f, std::size_t k, const std::string& level)
{
    if (f.byes[k])
        return {};
    if (level == "country")
        return f.countries[k];
    const std::size_t at = f.tails[k].find("," + level + "=");
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + level.size() + 2;
    return f.tails[k].substr(from, f.tails[k].find(',', from) - from);
}

// Every two pairs of one value, by the meeting table: the latest round of each
// value, and the sum of their squares.
score counted_score(const schedule& s, const drawn_field& f, const std::string& level)
{
    std::vector<std::string> values;
    for (std::size_t k = 0; k < f.countries.size(); ++k)
        if (!raw_value(f, k, level).empty())
            values.push_back(raw_value(f, k, level));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    score total;
    for (const std::string& v : values) {
        std::int64_t latest = 0;
        for (int a = 1; a <= s.npairs; ++a)
            for (int b = a + 1; b <= s.npairs; ++b)
                if (raw_value(f, static_cast<std::size_t>(a - 1), level) == v &&
                    raw_value(f, static_cast<std::size_t>(b - 1), level) == v)
                    latest = std::max<std::int64_t>(latest, play_in_round(s, a, b));
        total = with_country(total, latest);
    }
    return total;
}

// A schedule of random meetings: pairs that meet twice, or meet themselves.
std::string random_schedule_text(random_generator& g)
{
    const int rounds = 1 + draw_below(g, 5);
    const int tables = 1 + draw_below(g, 4);
    std::string text = std::to_string(rounds) + " " + std::to_string(tables) + " 1 " +
                       std::to_string(2 * tables) + "\n";
    for (int i = 0; i < 2 * rounds * tables; ++i)
        text += std::to_string(1 + draw_below(g, 2 * tables)) + " ";
    return text + "\n";
}

}  // namespace

TEST(Levels, ScoresEveryLevelAsACountOfEveryTwoPairsDoes)
{
    random_generator g = seeded_generator(26);
    const std::vector<names> orders = {
        {"country"}, {"country", "club"}, {"club", "country"}, {"country", "club", "family"}};
    for (int run = 0; run < 60; ++run) {
        const std::string text = run % 3 == 0   ? round_robin_text(8)
                                 : run % 3 == 1 ? two_group_text(5)
                                                : random_schedule_text(g);
        input for_table = input_from_text(text);
        schedule table;
        read_schedule(for_table, table);
        input for_meetings = input_from_text(text);
        const schedule_meetings sched = read_schedule_meetings(for_meetings);
        const drawn_field f = draw_field(sched.npairs, g);
        std::vector<level_line> lines;
        for (std::size_t k = 0; k < f.countries.size(); ++k)
            lines.push_back({f.countries[k], f.tails[k], f.byes[k]});
        const names& order = orders[static_cast<std::size_t>(run) % orders.size()];
        SCOPED_TRACE(text);
        std::vector<level_values> levels;
        level_scores counted;
        for (const std::string& level : order) {
            levels.push_back(values_at(level, lines));
            counted.push_back(counted_score(table, f, level));
        }
        EXPECT_EQ(score_levels(sched, levels), counted);
    }
}

TEST(Levels, ComparesLevelAfterLevelAndWritesEachAfterTheFirstByName)
{
    struct {
        level_scores a, b;
        bool beats;
    } cases[] = {
        {{{5, 50}}, {{6, 10}}, true},
        {{{6, 10}}, {{6, 11}}, true},
        {{{6, 10}}, {{6, 10}}, false},
        // The first level decides before any later one.
        {{{5, 90}, {9, 99}}, {{6, 10}, {0, 0}}, true},
        {{{6, 10}, {4, 40}}, {{6, 10}, {3, 90}}, false},
        {{{6, 10}, {3, 17}, {0, 0}}, {{6, 10}, {3, 17}, {1, 1}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(levels_beat(c.a, c.b), c.beats);
        EXPECT_FALSE(c.beats && levels_beat(c.b, c.a));
    }
    const names levels = {"country", "club", "family"};
    EXPECT_EQ(levels_text({"country"}, {{6, 69}}), "6/69");
    EXPECT_EQ(levels_text({"club"}, {{3, 17}}), "3/17");
    EXPECT_EQ(levels_text(levels, {{6, 69}, {3, 17}, {0, 0}}), "6/69, club 3/17, family 0/0");
}
