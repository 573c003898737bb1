// pairopt with separation levels on small fields, against every numbering: the
// proven best is the least level after level of all the numberings that keep
// the pins and the limit of moves, and the numbering written scores it.
#include "pairopt/levelled_numbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "pairopt/roster_problem.h"
#include "tests/numbering_fields.h"
#include "tests/random_draws.h"
#include "tests/schedule_texts.h"

namespace {

using names = std::vector<std::string>;

// A schedule of random meetings in one group, in which some pairs never meet.
std::string partial_schedule_text(random_generator& g, int pairs)
{
    const int rounds = 2 + draw_below(g, 3);
    const int tables = pairs / 2;
    std::string text = std::to_string(rounds) + " " + std::to_string(tables) + " 1 " +
                       std::to_string(pairs) + "\n";
    for (int r = 0; r < rounds; ++r) {
        std::vector<int> numbers;
        for (int k = 1; k <= pairs; ++k)
            numbers.push_back(k);
        shuffle_entries(numbers, g);
        // Some tables of a round stay empty: two pairs that meet themselves.
        for (int t = 0; t < tables; ++t) {
            const bool empty = draw_below(g, 3) == 0;
            text += std::to_string(numbers[at(2 * t)]) + " " +
                    std::to_string(numbers[at(empty ? 2 * t : 2 * t + 1)]) + " ";
        }
        text += "\n";
    }
    return text;
}

// Roster lines of three countries, clubs and two families, which cross them or,
// `nested`, lie each within one country or club; a few byes, and with `pin` one
// pair pinned to a number of its group.
std::string drawn_roster(random_generator& g, const std::vector<int>& groups, bool pin, bool nested)
{
    std::string text;
    int first = 1, i = 0;
    const int pinned = pin ? draw_below(g, std::accumulate(groups.begin(), groups.end(), 0)) : -1;
    for (int size : groups) {
        for (int j = 0; j < size; ++j, ++i) {
            const std::string country(1, static_cast<char>('A' + draw_below(g, 3)));
            const std::string club = (nested ? country : "c") + std::to_string(draw_below(g, 3));
            text += "N" + std::to_string(i) + ",S" + std::to_string(i) + "," +
                    std::to_string(100 + i) + "," + country;
            if (draw_below(g, 4) > 0)
                text += ",club=" + club;
            if (draw_below(g, 2) > 0)
                text += ",family=" + (nested ? club : "f") + std::to_string(draw_below(g, 2));
            if (draw_below(g, 10) == 0)
                text += ",bye=yes";
            if (i == pinned)
                text += ",number=" + std::to_string(first + draw_below(g, size));
            text += "\n";
        }
        first += size;
    }
    return text;
}

struct levelled_field {
    std::unique_ptr<field> f;
    std::vector<level_values> values;  // per level, by reading order
    std::vector<const pair*> pinned;   // per pair number
    std::vector<const pair*> reading;  // the pairs in reading order
};

levelled_field make_field(const std::string& text, const names& levels)
{
    levelled_field lf{read_field(text), {}, {}, {}};
    const roster_fixes fixes = read_roster_fixes(lf.f->pairs);
    const std::vector<level_line> lines = roster_level_lines(lf.f->pairs, fixes);
    for (const std::string& level : levels)
        lf.values.push_back(values_at(level, lines));
    lf.pinned = fixes.pinned;
    for (const pair& q : lf.f->pairs.pairs)
        lf.reading.push_back(&q);
    return lf;
}

std::size_t line_of(const levelled_field& lf, const pair* q)
{
    return at(
        static_cast<int>(std::find(lf.reading.begin(), lf.reading.end(), q) - lf.reading.begin()));
}

// The score of a numbering (per number, a line of the reading order), counted
// over every two pairs.
level_scores counted_scores(const levelled_field& lf, const std::vector<std::size_t>& line_at)
{
    level_scores scores;
    const schedule& s = lf.f->sched;
    for (const level_values& level : lf.values) {
        std::vector<std::int64_t> latest(level.values.size(), 0);
        for (int a = 1; a <= s.npairs; ++a)
            for (int b = a + 1; b <= s.npairs; ++b) {
                const int v = level.of_line[line_at[at(a)]];
                if (v != alone_at_level && v == level.of_line[line_at[at(b)]])
                    latest[at(v)] = std::max<std::int64_t>(latest[at(v)], play_in_round(s, a, b));
            }
        scores.push_back(level_score(latest));
    }
    return scores;
}

// Pairs of a numbering that are not on the number they kept.
int moves_of(const std::vector<std::size_t>& line_at, const std::vector<int>& kept)
{
    int moves = 0;
    for (std::size_t k = 1; k < line_at.size(); ++k)
        moves += kept[line_at[k]] != 0 && kept[line_at[k]] != static_cast<int>(k) ? 1 : 0;
    return moves;
}

// The least score level after level of every numbering: each group's lines in
// every order, the pins kept and at most most_moves pairs off their kept number.
level_scores best_of_every_numbering(const levelled_field& lf, const kept_numbers& kept)
{
    const schedule& s = lf.f->sched;
    std::vector<std::size_t> line_at(at(s.npairs) + 1, 0);
    std::vector<std::vector<std::size_t>> lines(s.info.groupsize.size());
    for (std::size_t i = 0; i < lf.reading.size(); ++i)
        for (std::size_t g = 0, first = 1; g < lines.size(); first += at(s.info.groupsize[g++]))
            if (at(lf.reading[i]->first) == first)
                lines[g].push_back(i);
    level_scores best;
    const auto visit = [&](auto& self, std::size_t g) -> void {
        if (g == lines.size()) {
            for (int k = 1; k <= s.npairs; ++k)
                if (lf.pinned[at(k)] != nullptr && lf.reading[line_at[at(k)]] != lf.pinned[at(k)])
                    return;
            if (!kept.number.empty() && moves_of(line_at, kept.number) > kept.most_moves)
                return;
            const level_scores now = counted_scores(lf, line_at);
            if (best.empty() || levels_beat(now, best))
                best = now;
            return;
        }
        std::vector<std::size_t> order = lines[g];
        std::sort(order.begin(), order.end());
        do {
            for (std::size_t j = 0; j < order.size(); ++j)
                line_at[at(lf.reading[order[0]]->first) + j] = order[j];
            self(self, g + 1);
        } while (std::next_permutation(order.begin(), order.end()));
    };
    visit(visit, 0);
    return best;
}

// A random earlier numbering of the lines, each group's lines shuffled.
std::vector<int> drawn_kept(const levelled_field& lf, random_generator& g)
{
    std::vector<int> number(lf.reading.size(), 0);
    std::vector<std::vector<std::size_t>> by_first(at(lf.f->sched.npairs) + 1);
    for (std::size_t i = 0; i < lf.reading.size(); ++i)
        by_first[at(lf.reading[i]->first)].push_back(i);
    for (std::size_t first = 1; first < by_first.size(); ++first) {
        std::vector<std::size_t> lines = by_first[first];
        shuffle_entries(lines, g);
        for (std::size_t j = 0; j < lines.size(); ++j)
            number[lines[j]] = static_cast<int>(first + j);
    }
    return number;
}

}  // namespace

TEST(LevelledNumbering, ProvesTheBestLevelAfterLevelThatEveryNumberingShows)
{
    random_generator g = seeded_generator(26);
    const std::vector<names> orders = {{"country", "club"},
                                       {"club", "country"},
                                       {"family", "club"},
                                       {"country", "club", "family"}};
    for (int run = 0; run < 96; ++run) {
        const int kind = run % 3;
        const std::string sched = kind == 0   ? partial_schedule_text(g, 7)
                                  : kind == 1 ? two_group_text(4)
                                              : round_robin_text(8);
        const std::vector<int> sizes = kind == 0   ? std::vector<int>{7}
                                       : kind == 1 ? std::vector<int>{4, 4}
                                                   : std::vector<int>{8};
        const bool pin = run % 4 == 1;
        // Clubs and families within countries, or across them, with and without pins.
        const std::string text = sched + drawn_roster(g, sizes, pin, run / 8 % 2 == 0);
        // Every order of the levels meets the pins and the numberings kept.
        const names& levels = orders[at(run / 4) % orders.size()];
        SCOPED_TRACE(text);
        levelled_field lf = make_field(text, levels);
        kept_numbers kept;
        if (run % 4 == 3)
            kept = {drawn_kept(lf, g), draw_below(g, 3)};
        const level_scores expected = best_of_every_numbering(lf, kept);

        search_clock clock = fake_clock(1e9, 0);
        report_stream report;
        open_kept_report(report);
        // Half the runs leave every improvement to the exact search.
        search_limits limits;
        limits.level_kicks = run % 8 < 4 ? -1 : 200;
        const levelled_result result =
            levelled_numbering(lf.f->sched, lf.f->pairs, levels, clock, report, limits, kept);
        ASSERT_TRUE(result.optimal) << report.kept;
        EXPECT_EQ(result.best, expected) << report.kept;
        expect_complete_numbering(*lf.f, lf.f->pairs.bestnumbering);
        std::vector<std::size_t> line_at(at(lf.f->sched.npairs) + 1, 0);
        for (int k = 1; k <= lf.f->sched.npairs; ++k)
            line_at[at(k)] = line_of(lf, lf.f->pairs.bestnumbering[at(k)]);
        EXPECT_EQ(counted_scores(lf, line_at), result.best);
        if (!kept.number.empty()) {
            EXPECT_LE(moves_of(line_at, kept.number), kept.most_moves);
        }
        for (int k = 1; k <= lf.f->sched.npairs; ++k) {
            if (lf.pinned[at(k)] != nullptr) {
                EXPECT_EQ(lf.f->pairs.bestnumbering[at(k)], lf.pinned[at(k)]) << k;
            }
        }
        // The same numbering whatever the jobs.
        if (run % 6 == 5) {
            levelled_field again = make_field(text, levels);
            search_clock other = fake_clock(1e9, 0);
            report_stream quiet;
            open_kept_report(quiet);
            limits.jobs = 3;
            levelled_numbering(again.f->sched, again.f->pairs, levels, other, quiet, limits, kept);
            for (int k = 1; k <= lf.f->sched.npairs; ++k)
                EXPECT_EQ(line_of(again, again.f->pairs.bestnumbering[at(k)]),
                          line_of(lf, lf.f->pairs.bestnumbering[at(k)]))
                    << k;
        }
        EXPECT_NE(
            report.kept.find("Optimal score " + levels_text(levels, result.best) + ", proven in "),
            std::string::npos)
            << report.kept;
    }
}
