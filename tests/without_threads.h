// A check run in a child process whose address space has room for a few more
// allocations and none for a thread's stack, as under a tight `ulimit -v`.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

// The child's exit status when a thread could start all the same: its process
// kept the stack of a thread that ended before the fork.
constexpr int threads_still_start = 3;

// Runs `check` in a child with `room` bytes to spare; its exit status, 0 when
// `check` holds.
inline int status_without_threads(std::size_t room, const std::function<bool()>& check)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t size = pages * static_cast<rlim_t>(sysconf(_SC_PAGE_SIZE)) + room;
        const rlimit limit{size, size};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(2);
        try {
            std::thread([] {}).join();
            _exit(threads_still_start);
        } catch (const std::system_error&) {
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
