// A small pool for work that splits into independent jobs.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Runs job(k) for k in [0, jobs) on up to `threads` threads, this one among them.
// Threads that cannot be started (the address space is full, say) leave their
// jobs to those that could, and set `short_of_threads` when given. What a job
// throws ends the jobs not yet begun and is thrown again here, once every thread
// is joined.
template <typename Job>
void run_jobs(int threads, std::size_t jobs, Job job, std::atomic<bool>* short_of_threads = nullptr)
{
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            for (std::size_t k = next++; k < jobs; k = next++)
                job(k);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(lock);
            if (!failure)
                failure = std::current_exception();
            next = jobs;
        }
    };
    std::vector<std::thread> pool;
    try {
        for (int t = 1; t < threads; ++t)
            pool.emplace_back(work);
    } catch (...) {
        if (short_of_threads != nullptr)
            *short_of_threads = true;
    }
    work();
    for (std::thread& t : pool)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}
