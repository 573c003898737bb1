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
