// The pool of jobs: every job once, on the threads it could start, and a job's
// exception thrown again in the caller once every thread is joined.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "pairopt/core/job_pool.h"
#include "tests/without_threads.h"

namespace {

// Whether run_jobs did every job exactly once.
bool each_once(int threads, std::atomic<bool>* short_of_threads)
{
    std::vector<std::atomic<int>> done(500);
    run_jobs(
        threads, done.size(), [&](std::size_t k) { ++done[k]; }, short_of_threads);
    for (const std::atomic<int>& d : done)
        if (d != 1)
            return false;
    return true;
}

}  // namespace

TEST(JobPool, DoesEveryJobOnceOnAnyNumberOfThreads)
{
    for (const int threads : {0, 1, 2, 7}) {
        std::atomic<bool> short_of_threads{false};
        EXPECT_TRUE(each_once(threads, &short_of_threads)) << threads;
        EXPECT_FALSE(short_of_threads) << threads;
    }
}

TEST(JobPool, ThrowsAJobsExceptionOnceAllThreadsAreJoined)
{
    for (const int threads : {1, 4}) {
        std::atomic<int> begun{0};
        EXPECT_THROW(run_jobs(threads, 10000,
                              [&](std::size_t k) {
                                  ++begun;
                                  if (k == 3)
                                      throw std::runtime_error("job 3");
                              }),
                     std::runtime_error);
        // The jobs not yet begun when job 3 threw are left.
        EXPECT_LT(begun, 10000) << threads;
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(JobPool, RunsOnTheCallersThreadWhenNoOtherCanStart)
{
    const int status = status_without_threads(std::size_t{1} << 20, [] {
        std::atomic<bool> short_of_threads{false};
        return each_once(8, &short_of_threads) && short_of_threads;
    });
    if (status == threads_still_start)
        GTEST_SKIP() << "a thread's stack was kept from before";
    EXPECT_EQ(status, 0);
}
#endif
