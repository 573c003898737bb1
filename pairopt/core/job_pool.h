// A small pool for work that splits into independent jobs.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Runs job(k) for k in [0, jobs) on `threads` threads; in this one when 1.
template <typename Job>
void run_jobs(int threads, std::size_t jobs, Job job)
{
    if (threads <= 1) {
        for (std::size_t k = 0; k < jobs; ++k)
            job(k);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (std::size_t k = next++; k < jobs; k = next++)
                job(k);
        });
    for (std::thread& t : pool)
        t.join();
}
