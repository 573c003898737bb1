// The search's limits fitted to the memory the process may use.
#include <gtest/gtest.h>

#include "pairopt/core/search_limits.h"

namespace {

constexpr std::size_t mb = std::size_t{1} << 20;

}  // namespace

TEST(SearchLimits, ShareLeavesHalfAfterTheStacks)
{
    struct {
        std::size_t usable;
        int jobs;
        std::size_t share;
    } cases[] = {
        {400 * mb, 5, 180 * mb},   // five stacks of 8 MB, then half
        {300 * mb, 64, 75 * mb},   // 64 stacks would take it all: counted for half
        {1000 * mb, 0, 496 * mb},  // at least one thread
    };
    for (const auto& c : cases)
        EXPECT_EQ(search_share(c.usable, c.jobs, 8 * mb), c.share) << c.usable << " " << c.jobs;
}

TEST(SearchLimits, JobsWithinHalfTheAddressSpace)
{
    EXPECT_EQ(jobs_within(300 * mb, 8 * mb, 64), 18);
    EXPECT_EQ(jobs_within(300 * mb, 8 * mb, 5), 5);
    EXPECT_EQ(jobs_within(10 * mb, 8 * mb, 4), 1);
}

TEST(SearchLimits, FittedToTheShareInProportion)
{
    const search_limits given;
    EXPECT_GT(limited_bytes(given), 1000 * mb);
    // Room enough: as they are.
    const search_limits roomy = fit_to_memory(given, 4000 * mb);
    EXPECT_EQ(roomy.set_bytes, given.set_bytes);
    EXPECT_EQ(roomy.pass_states, given.pass_states);
    // A quarter of the room: each a quarter, within rounding, and the whole within it.
    const std::size_t share = limited_bytes(given) / 4;
    const search_limits tight = fit_to_memory(given, share);
    EXPECT_LE(limited_bytes(tight), share);
    EXPECT_GT(limited_bytes(tight), share - share / 100);
    EXPECT_EQ(tight.memo_bytes, given.memo_bytes / 4);
    EXPECT_EQ(tight.total_sets, given.total_sets / 4);
    EXPECT_EQ(tight.class_sets, given.class_sets / 4);
    EXPECT_EQ(tight.window_bytes, given.window_bytes / 4);
    EXPECT_EQ(tight.hunt_trials, given.hunt_trials);  // work, not memory
}
