#include "pairopt/driver/threads.h"

#include <chrono>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

#include "pairopt/driver/descent.h"
#include "pairopt/driver/restarts.h"

namespace {

// How often the thread that waits for the others redraws the status line and
// looks for an interrupt, in seconds.
constexpr double watch_interval = 0.02;

// Restart seeds: fixed, so that a run can be repeated, and one per thread.
constexpr std::uint64_t restart_seed = 11;

// The step that the status line names while threads search: the cap of the climb
// from the bound, and the jobs.
void show_jobs(search_clock& clock, int cap, int jobs)
{
    if (clock.status == nullptr)
        return;
    std::string& phase = clock.status->phase;
    phase.clear();
    if (cap >= 0)
        phase = "cap " + std::to_string(cap) + ": search, ";
    phase += std::to_string(jobs) + " jobs";
}

// A thread's copy of the search's clock: the same start and limit, halted by the
// flag given; the status line and the interrupt stay with the waiting thread.
search_clock thread_clock(const search_clock& clock, const std::atomic<bool>* halt)
{
    search_clock copy = clock;
    copy.progress = nullptr;
    copy.status = nullptr;
    copy.stop = nullptr;
    copy.halt = halt;
    return copy;
}

// The limits of each of the two searches of caps that run at once: half the
// memory for sets and states each.
search_limits split_limits(search_limits limits)
{
    limits.set_bytes /= 2;
    limits.total_sets /= 2;
    limits.memo_bytes /= 2;
    return limits;
}

// What ended a thread by throwing, caught just now: memory that ran out ends
// the search, every thread halted, on its best numbering; anything else waits
// in `failure` for the thread that ends them.
void keep_failure(const search_facts& facts, std::atomic<bool>& over, std::exception_ptr& failure)
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    } catch (...) {
        failure = std::current_exception();
        return;
    }
    facts.board->out_of_memory = true;
    over = true;
    for (cap_watch* w : facts.board->watches)
        w->halt = true;
}

// A helper's work in its thread.
void guarded(void (*work)(helper&), helper& h)
{
    try {
        work(h);
    } catch (...) {
        keep_failure(h.facts, *h.over, h.failure);
    }
}

// Until `done`: redraws the status line and passes an interrupt on to the climb
// and the helpers.
void wait_for_climb(search_clock& clock, const std::atomic<bool>& done, cap_watch& watch,
                    helper_threads& threads, const search_facts& facts, int jobs)
{
    thread_board& board = *facts.board;
    std::unique_lock<std::mutex> hold(facts.shared->lock);
    while (!done) {
        show_jobs(clock, watch.cap, jobs);
        if (time_is_up(clock) && stop_requested(clock))
            watch.halt = threads.over = true;
        board.changed.wait_for(hold, std::chrono::duration<double>(watch_interval));
    }
}

// The climb in its thread, or in this one; what ended it by throwing is kept as
// keep_failure says.
void run_climb(climb_state& climb, bool cut, std::atomic<bool>& done, helper_threads& threads,
               std::exception_ptr& failure)
{
    try {
        settle_start(climb, cut);
        climb_caps(climb);
    } catch (...) {
        keep_failure(climb.facts, threads.over, failure);
    }
    const std::lock_guard<std::mutex> end(climb.facts.shared->lock);
    done = true;
    climb.facts.board->changed.notify_all();
}

}  // namespace

void start_helpers(helper_threads& threads, const search_facts& facts, const search_clock& clock,
                   int jobs)
{
    if (jobs < 2)
        return;
    const int helpers = 1 + restart_jobs(jobs);
    for (int i = 0; i < helpers; ++i) {
        helper& h = threads.helpers.emplace_back();
        h.facts = facts;
        h.clock = clock;
        h.over = &threads.over;
        h.seed = restart_seed + static_cast<std::uint64_t>(i);
        h.restart = i - 1;
        h.watch.lower_round = true;
        h.clock.halt = i == 0 ? &h.watch.halt : &threads.over;
    }
    facts.board->watches.push_back(&threads.helpers.front().watch);
    try {
        threads.threads.emplace_back(guarded, descend, std::ref(threads.helpers.front()));
        for (std::size_t i = 1; i < threads.helpers.size(); ++i)
            threads.threads.emplace_back(guarded, restart, std::ref(threads.helpers[i]));
    } catch (...) {
        facts.board->short_of_threads = true;
    }
}

void stop_helpers(helper_threads& threads)
{
    threads.over = true;
    for (helper& h : threads.helpers)
        h.watch.halt = true;
    for (std::thread& t : threads.threads)
        t.join();
    threads.threads.clear();
    for (const helper& h : threads.helpers)
        if (h.failure)
            std::rethrow_exception(h.failure);
}

void solve_in_threads(climb_state& st, bool cut, int jobs)
{
    cap_watch watch;
    search_clock climb_clock = thread_clock(*st.clock, &watch.halt);
    helper_threads threads;
    climb_state climb = st;
    climb.facts.limits = split_limits(st.facts.limits);
    climb.facts.limits.jobs = jobs_for_pass(jobs);
    climb.clock = &climb_clock;
    climb.watch = &watch;
    climb.over = &threads.over;
    st.facts.board->watches.push_back(&watch);
    start_helpers(threads, climb.facts, climb_clock, jobs);
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread climber;
    try {
        climber = std::thread([&] { run_climb(climb, cut, done, threads, failure); });
    } catch (...) {
        st.facts.board->short_of_threads = true;
        climb_clock.stop = st.clock->stop;
        run_climb(climb, cut, done, threads, failure);
    }
    if (climber.joinable()) {
        wait_for_climb(*st.clock, done, watch, threads, st.facts, jobs);
        climber.join();
    }
    stop_helpers(threads);
    st.facts.board->watches.clear();  // theirs end here
    if (failure)
        std::rethrow_exception(failure);
    st.result = climb.result;
    st.tied = climb.tied;
    sync(st);
}
