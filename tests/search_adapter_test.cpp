// The search followed line by line as the page follows it, each Score line with a
// numbering of that score.
#include "web/search_adapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/schedule_texts.h"
#include "tests/source_files.h"
#include "web/page_steps.h"

TEST(SearchAdapter, HandsOverTheNumberingOfEveryScoreLine)
{
    const std::string schedule = two_group_text(12);
    page_input in;
    ASSERT_TRUE(read_input_step(in, schedule, source_text("examples/roster24-two-groups.txt")).ok);
    search_run run;
    run.in = &in;
    EXPECT_EQ(latest_numbering(run), "");
    run.report_fd = -1;
    const std::string written = run_search(run, 60);
    std::vector<std::string> lines;
    std::istringstream kept(run.report.kept);
    for (std::string line; std::getline(kept, line);)
        lines.push_back(line);

    ASSERT_GT(shown_numberings(run), 0U);
    std::size_t score = 0;
    for (const std::string& line : lines) {
        if (!line.starts_with("Score "))
            continue;
        // The numbering handed over has the score of its line.
        ASSERT_LT(score, shown_numberings(run));
        const page_answer explained = explain_step(schedule, shown_numbering(run, score++));
        ASSERT_TRUE(explained.ok) << explained.error;
        int latest = 0;
        long long sum = 0;
        std::istringstream rows(explained.text);
        for (std::string country, pairs, round, who; rows >> country >> pairs >> round >> who;) {
            latest = std::max(latest, std::stoi(round));
            sum += std::stoll(round) * std::stoll(round);
        }
        EXPECT_EQ(line.substr(0, line.find(" after")),
                  "Score " + std::to_string(latest) + "/" + std::to_string(sum));
    }
    EXPECT_EQ(score, shown_numberings(run));
    EXPECT_TRUE(lines.back().starts_with("Optimal score "));
    // The last one handed over is the roster written at the end.
    EXPECT_EQ(latest_numbering(run), written);
}

// Twelve pairs of three countries, and clubs that cross them.
std::string club_roster()
{
    std::string roster;
    for (int k = 1; k <= 12; ++k)
        roster += "a" + std::to_string(k) + ",b" + std::to_string(k) + "," +
                  std::to_string(100 + k) + ",Land " + std::to_string(k % 3) + ",club=Club " +
                  std::to_string(k % 4) + "\n";
    return roster;
}

TEST(SearchAdapter, HandsOverTheNumberingOfEveryScoreLineWhateverTheLevels)
{
    const std::string schedule = round_robin_text(12);
    for (const char* levels : {"club", "country,club", "club,country"}) {
        SCOPED_TRACE(levels);
        page_input in;
        ASSERT_TRUE(read_input_step(in, schedule, club_roster(), {}, levels).ok);
        search_run run;
        run.in = &in;
        run.report_fd = -1;
        const std::string written = run_search(run, 60);
        std::istringstream kept(run.report.kept);
        std::size_t score = 0;
        std::string line;
        for (std::string next; std::getline(kept, next); line = next) {
            if (!next.starts_with("Score "))
                continue;
            ASSERT_LT(score, shown_numberings(run));
            const page_answer explained =
                explain_levels_step(schedule, shown_numbering(run, score++), levels);
            ASSERT_TRUE(explained.ok) << explained.error;
            EXPECT_EQ(next.substr(0, next.find(" after")),
                      "Score " + explained.text.substr(0, explained.text.find('\n')));
        }
        EXPECT_GT(score, 0U);
        EXPECT_EQ(score, shown_numberings(run));
        // The roster written has the score of the verdict, which the tie rule may
        // give to another numbering than the last Score line's.
        const page_answer final_score = explain_levels_step(schedule, written, levels);
        ASSERT_TRUE(final_score.ok) << final_score.error;
        EXPECT_EQ(line.substr(0, line.find(", proven")),
                  "Optimal score " + final_score.text.substr(0, final_score.text.find('\n')));
    }
}
