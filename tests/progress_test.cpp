/*
 * Holds the search's status line to its exact wording and timing. status_text turns a
 * search_status and the elapsed seconds into the text, which the first test compares directly. The
 * other two hand a clock, a progress_line and a status to watch_status, then set fake_now by hand,
 * so that time_is_up draws, or does not, without any waiting. Whatever is drawn or erased piles up
 * in kept, control characters included.
 */
#include "common/progress.h"

#include <gtest/gtest.h>

#include "common/clock.h"

TEST(Progress, SaysHowFarTheSearchHasComeInOneShortLine)
{
    search_status tries;
    tries.tries = 123456;
    tries.budget = 400000;
    // Copied before found is set, so its row expects no best score.
    search_status first = tries;
    tries.found = true;
    tries.best_round = 39;
    tries.best_sum = 9968;
    search_status timed;  // a search with a time limit, a bound and phases
    timed.tries = 70;
    timed.limit = 600;
    timed.found = true;
    timed.best_round = 6;
    timed.best_sum = 75;
    timed.bounded = true;
    timed.bound_round = 6;
    timed.bound_sum = 40;
    timed.phase = "cap search";
    search_status untried = timed;  // a search that counts no tries
    untried.tries = 0;
    untried.phase = "cap 7: prices";
    // Shares and times are cut, not rounded: 123456 of 400000 is 30.86% and reads 30%, 59.99
    // seconds read 59s, and 3h07m drops its 59 seconds.
    const struct {
        search_status status;
        double seconds;
        const char* text;
    } rows[] = {
        {first, 0.9, "try 123456 of 400000 (30%), 0s"},
        {tries, 59.99, "try 123456 of 400000 (30%), 59s, best 39/9968"},
        {tries, 60, "try 123456 of 400000 (30%), 1m00s, best 39/9968"},
        {tries, 3599, "try 123456 of 400000 (30%), 59m59s, best 39/9968"},
        {tries, 3 * 3600 + 7 * 60 + 59, "try 123456 of 400000 (30%), 3h07m, best 39/9968"},
        {timed, 65, "try 70, 1m05s of 10m00s, best 6/75, bound 6/40, cap search"},
        {untried, 5, "5s of 10m00s, best 6/75, bound 6/40, cap 7: prices"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(status_text(row.status, row.seconds), row.text);
}

TEST(Progress, DrawsAFewTimesASecondOverItselfAndErasesOnlyWhatStands)
{
    progress_line p;
    open_kept_progress(p);
    search_status s;
    s.tries = 5;
    s.budget = 10;
    search_clock clock = fake_clock(1e9, 0);
    watch_status(clock, p, s);
    erase_progress(p);  // nothing stands yet
    clock.fake_now = 0.2;
    EXPECT_FALSE(time_is_up(clock));  // a run this short draws nothing
    EXPECT_EQ(p.kept, "");
    clock.fake_now = 0.25;
    EXPECT_FALSE(time_is_up(clock));
    clock.fake_now = 0.4;
    EXPECT_FALSE(time_is_up(clock));  // not due again until 0.5
    EXPECT_EQ(p.kept, "\rtry 5 of 10 (50%), 0s\033[K");
    erase_progress(p);
    // The second call adds nothing, since the first left no line standing.
    erase_progress(p);
    EXPECT_EQ(p.kept, "\rtry 5 of 10 (50%), 0s\033[K\r\033[K");
    clock.fake_now = 2.5;
    // Changed after watch_status was given s, yet the next drawing shows 10 of 10: the line
    // follows the caller's object, which must outlive the watching.
    s.tries = 10;
    redraw_when_due(clock, elapsed_seconds(clock));
    EXPECT_TRUE(p.kept.ends_with("\r\033[K\rtry 10 of 10 (100%), 2s\033[K"));
    EXPECT_TRUE(p.shown);
}

TEST(Progress, IsOffWhereStandardErrorIsNoTerminal)
{
    progress_line p;
    open_progress(p, -1);
    EXPECT_FALSE(p.on);
    search_status s;
    search_clock clock = fake_clock(1e9, 0);
    watch_status(clock, p, s);
    // Far beyond the quarter second at which an open line is first drawn, so only the closed line
    // explains the silence.
    clock.fake_now = 1e6;
    EXPECT_FALSE(time_is_up(clock));
    EXPECT_FALSE(p.shown);
    EXPECT_EQ(p.kept, "");
}
