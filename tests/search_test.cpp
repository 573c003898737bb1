/*
 * Tests the search loop: its budget of tries, the extensions that better scores earn, its report
 * lines and the numbering it leaves behind. The earlier tests hand made-up scores straight to
 * record_try, so budget and clock can be followed by hand without a schedule. The later ones run
 * search_once or run_search on generated fields, after start_numbering has tied the numbering
 * state to the field whose bestnumbering is checked afterwards. report_final ends those runs, so
 * that its line can be held against the search state or a score worked out anew.
 */
#include "pairseat/search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/numbering_fields.h"
#include "tests/schedule_texts.h"

namespace {

// A search with its clock and its reports, set up so that a test controls time and reads the
// report lines back from reports.kept.
struct driver {
    search s;
    // No time limit and no step per reading: time moves only when a test sets fake_now.
    search_clock clock = fake_clock(std::numeric_limits<double>::infinity(), 0);
    report_stream reports;

    explicit driver(int totalpairs)
    {
        start_search(s, totalpairs);
        // 5000 seconds is itself past the horizon, so a search that counted from clock zero would
        // never extend.
        clock.fake_now = 5000;  // the horizon counts from the first extension check
        open_kept_report(reports);
    }
};

// A score that no try of these tests reaches by chance.
constexpr score worse{999999, 0};

}  // namespace

TEST(Search, ExtendsTheBudgetLikeTheWorkedExample)
{
    // Improvements at these tries, with the seconds since the first extension
    // check at the tries that make a check.
    const std::map<std::int64_t, double> improvements = {{1, 0},     {140, 0},      {150, 0},
                                                         {1500, 40}, {9000, 150.5}, {40000, 700}};
    // Twelve pairs give 10 * 12 * 12 = 1440 tries.
    driver d(12);
    EXPECT_EQ(d.s.budget, 1440);
    // Each improvement lowers the round by one and squares it for the sum: 10/100, 9/81, down to
    // 5/25 at the sixth.
    score next{10, 100};
    while (next_try(d.s)) {
        auto found = improvements.find(d.s.try_number);
        if (found == improvements.end()) {
            // A try that only equals the best is no improvement either.
            const score made = d.s.try_number == 200 ? d.s.best : worse;
            // The score worse would beat the starting 1000000/1000000, so the map needs its
            // improvement at try 1 for this to hold.
            EXPECT_FALSE(record_try(d.s, made, d.clock, d.reports));
            continue;
        }
        d.clock.fake_now = 5000 + found->second;
        EXPECT_TRUE(record_try(d.s, next, d.clock, d.reports));
        next = {next.round - 1, (next.round - 1) * (next.round - 1)};
    }
    report_final(d.s, d.reports);
    // The number in brackets is the budget before any extension. Try 150 extends to 10 * 150, try
    // 1500 to 10 * 1500, and try 9000, at 150.5 seconds, only to 5 * 9000. Try 40000, at 700
    // seconds, leaves the budget alone and so writes no extension line.
    EXPECT_EQ(d.reports.kept, "At try 1(1440) round 10/100 beats 1000000/1000000\n"
                              "At try 140(1440) round 9/81 beats 10/100\n"
                              "At try 150(1440) round 8/64 beats 9/81\n"
                              "Extending search to 1500 tries\n"
                              "At try 1500(1500) round 7/49 beats 8/64\n"
                              "Extending search to 15000 tries\n"
                              "At try 9000(15000) round 6/36 beats 7/49\n"
                              "Extending search to 45000 tries\n"
                              "At try 40000(45000) round 5/25 beats 6/36\n"
                              "Found best possibility at try 40000(45000), score 5/25\n");
    // next_try counts up even when it refuses, so the number ends one past the budget.
    EXPECT_EQ(d.s.try_number, 45001);
    // Only the improvements after the first tenth of the budget read the clock.
    EXPECT_EQ(d.clock.readings, 4);
}

TEST(Search, ChecksForAnExtensionOnlyPastTheFirstTenth)
{
    driver d(12);
    // Setting the try number directly skips next_try. 144 is exactly a tenth of 1440 and still
    // makes no check; 145 is the first that does, giving 10 * 145 = 1450.
    d.s.try_number = 144;
    EXPECT_TRUE(record_try(d.s, {3, 9}, d.clock, d.reports));
    EXPECT_EQ(d.clock.readings, 0);
    EXPECT_EQ(d.s.budget, 1440);
    d.s.try_number = 145;
    EXPECT_TRUE(record_try(d.s, {2, 4}, d.clock, d.reports));
    EXPECT_EQ(d.clock.readings, 1);
    EXPECT_EQ(d.s.budget, 1450);
    EXPECT_EQ(d.reports.kept, "At try 144(1440) round 3/9 beats 1000000/1000000\n"
                              "At try 145(1440) round 2/4 beats 3/9\n"
                              "Extending search to 1450 tries\n");
}

TEST(Search, StopsGrowingAtTheHorizonButKeepsImproving)
{
    // At try 1000 the budget becomes ten times the try at 89.9 seconds, nine times at 90 and twice
    // at 449.5. From 899.9 on it stays at 1500: it is never cut down to a smaller multiple.
    struct {
        double seconds;       // since the first check
        std::int64_t budget;  // after an improvement at try 1000 with the budget 1500
    } cases[] = {{89.9, 10000}, {90, 9000},  {449.5, 2000},
                 {899.9, 1500}, {900, 1500}, {5000, 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Each case needs a fresh search, because the first check fixes the moment the seconds
        // count from.
        driver d(12);
        d.s.try_number = 150;
        record_try(d.s, {5, 25}, d.clock, d.reports);  // the first check: budget 1500
        d.s.try_number = 1000;
        d.clock.fake_now += c.seconds;
        EXPECT_TRUE(record_try(d.s, {4, 16}, d.clock, d.reports));
        EXPECT_EQ(d.s.budget, c.budget);
        // The better score is recorded even in the cases where the budget no longer grows.
        EXPECT_EQ(d.s.best_try, 1000);
        EXPECT_EQ(d.s.best.round, 4);
    }
}

TEST(Search, CountsTriesIn64Bits)
{
    EXPECT_EQ(initial_budget(0), 0);
    EXPECT_EQ(initial_budget(12), 1440);
    // Ten times 14,655 squared is beyond the signed 32-bit range.
    EXPECT_EQ(initial_budget(14655), 2147690250);
    // The largest count that fits: one pair more adds over 19 billion, with less than 10 billion
    // left below 2^63 - 1.
    EXPECT_EQ(initial_budget(960383883), 9223372027261576890);
    // Beyond 2^63 - 1 the budget stays there instead of wrapping.
    EXPECT_EQ(initial_budget(960383884), std::numeric_limits<std::int64_t>::max());
    // The square alone still fits in 64 bits here; it is the factor of ten that passes the limit.
    EXPECT_EQ(initial_budget(2147483647), std::numeric_limits<std::int64_t>::max());

    driver d(0);
    // With a budget of 0 not even one try starts, so the final line shows the starting score at
    // try 0.
    EXPECT_FALSE(next_try(d.s));
    report_final(d.s, d.reports);
    EXPECT_EQ(d.reports.kept, "Found best possibility at try 0(0), score 1000000/1000000\n");

    // Budgets and try numbers past 2^31 are written with all their digits.
    driver big(20000);
    // This is the whole budget of 20000 pairs, 10 * 20000 * 20000, so the improvement falls on the
    // last try.
    big.s.try_number = 4000000000;
    record_try(big.s, {1, 1}, big.clock, big.reports);
    EXPECT_EQ(big.reports.kept, "At try 4000000000(4000000000) round 1/1 beats 1000000/1000000\n"
                                "Extending search to 40000000000 tries\n");
}

TEST(Search, GoesOnWhenTheReportsCannotBeWritten)
{
    auto f = read_field(round_robin_text(6) + roster_lines({0, 0, 1, 1, 2, 2}));
    numbering_state t;
    start_numbering(t, f->sched, f->pairs, 9);
    driver d(f->pairs.totalpairs);
    // Every write to /dev/full fails as if the disk were full.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    // From here the reports go to the descriptor instead of the kept text, so it must stay open
    // until report_final is done.
    open_report(d.reports, full);
    run_search(d.s, t, d.clock, d.reports);
    report_final(d.s, d.reports);
    close(full);
    EXPECT_GE(d.s.best_try, 1);
    expect_complete_numbering(*f, f->pairs.bestnumbering);
}

TEST(Search, EndsAtTheRaisedFlagAfterTheTryUnderWayWithTheBestNumberingKept)
{
    auto f = read_field(round_robin_text(12) + roster_lines({0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 5}));
    numbering_state t;
    start_numbering(t, f->sched, f->pairs, 4);
    driver d(f->pairs.totalpairs);
    std::sig_atomic_t flag = 0;
    // The clock holds the flag's address, so raising the flag below reaches the search without
    // another call.
    d.clock.stop = &flag;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(search_once(d.s, t, d.clock, d.reports));
    flag = SIGINT;
    // A raised flag makes search_once refuse before it counts a try, and run_search after it
    // starts none either: the try number stays at 5.
    EXPECT_FALSE(search_once(d.s, t, d.clock, d.reports));
    run_search(d.s, t, d.clock, d.reports);
    EXPECT_EQ(d.s.try_number, 5);
    EXPECT_EQ(d.s.budget, 1440);
    report_final(d.s, d.reports);
    // Only the end is compared, since the improvement lines before it depend on the seed.
    EXPECT_TRUE(d.reports.kept.ends_with(
        "Found best possibility at try " + std::to_string(d.s.best_try) + "(1440), score " +
        std::to_string(d.s.best.round) + "/" + std::to_string(d.s.best.sum) + "\n"));
    // The numbering kept must be the one that made the best score, not that of the last try.
    const score written = recomputed_score(*f, f->pairs.bestnumbering);
    EXPECT_EQ(written.round, d.s.best.round);
    EXPECT_EQ(written.sum, d.s.best.sum);
}

TEST(Search, ShowsItsStatusWhenDueAndErasesItBeforeAReportLine)
{
    auto f = read_field(round_robin_text(12) + roster_lines({0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 5}));
    numbering_state t;
    start_numbering(t, f->sched, f->pairs, 4);
    driver d(f->pairs.totalpairs);
    progress_line status;
    open_kept_progress(status);
    search_status shown;
    watch_status(d.clock, status, shown);
    // The reports need the status line to be able to erase it before they write.
    d.reports.progress = &status;
    // Replaces the driver's 5000, so that the status shows 1s.
    d.clock.fake_now = 1;
    while (d.s.try_number < 64)
        ASSERT_TRUE(search_once(d.s, t, d.clock, d.reports));
    // Drawn at the 64th try, with the best score so far.
    EXPECT_EQ(status.kept, "\rtry 64 of 1440 (4%), 1s, best " + std::to_string(d.s.best.round) +
                               "/" + std::to_string(d.s.best.sum) + "\033[K");
    report_final(d.s, d.reports);
    // The first escape ends the drawn status; the carriage return and second escape are the
    // erasure by report_final.
    EXPECT_TRUE(status.kept.ends_with("\033[K\r\033[K"));
    EXPECT_FALSE(status.shown);
}

TEST(Search, WritesEveryPairOnceWithTheScoreOfTheFinalLine)
{
    // One generator with a fixed seed serves all passes, so the fields differ between passes but
    // not between runs.
    random_generator random = seeded_generator(3);
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Round robins and two-group schedules of 4 to 16 pairs.
        const int half = 2 + random_below(random, 7);
        const std::string schedule_text =
            seed % 2 == 0 ? round_robin_text(2 * half) : two_group_text(half);
        auto f = read_field(schedule_text + roster_lines(random_countries(2 * half, random)));
        numbering_state t;
        start_numbering(t, f->sched, f->pairs, seed);
        driver d(f->pairs.totalpairs);
        run_search(d.s, t, d.clock, d.reports);
        report_final(d.s, d.reports);
        static output out;
        open_kept_output(out);
        output_numbering(f->pairs, out);
        // The text must be flushed before out.kept is read below.
        flush_output(out);

        // Read the output back: line k names the pair of pair number k.
        std::map<std::string, pair*> by_line;
        // The key is the exact line expected for the pair; the id keeps pairs with equal names
        // apart.
        for (pair& p : f->pairs.pairs)
            by_line[p.name1 + "," + p.name2 + "," + std::to_string(p.id) + "," + p.country->name] =
                &p;
        // Pair numbers start at 1, so place 0 holds no pair.
        std::vector<pair*> numbering(1, nullptr);
        std::istringstream lines(out.kept);
        for (std::string line; std::getline(lines, line);) {
            // The check must come before the lookup, as operator[] would add a null pair for an
            // unknown line.
            ASSERT_EQ(by_line.count(line), 1u) << line;
            numbering.push_back(by_line[line]);
        }
        ASSERT_EQ(numbering.size(), static_cast<std::size_t>(f->pairs.totalpairs) + 1);
        expect_complete_numbering(*f, numbering);

        std::smatch final_line;
        ASSERT_TRUE(std::regex_search(
            d.reports.kept, final_line,
            std::regex(
                "Found best possibility at try (\\d+)\\((\\d+)\\), score (\\d+)/(\\d+)\n$")));
        // The score comes from the numbering as read back from the text, so an error in the output
        // order shows up too.
        const score written = recomputed_score(*f, numbering);
        EXPECT_EQ(std::to_string(written.round), final_line[3].str());
        EXPECT_EQ(std::to_string(written.sum), final_line[4].str());
    }
}
