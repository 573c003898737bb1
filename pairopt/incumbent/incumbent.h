// The best numbering and the proven lower bound of one search, shared by all its
// threads: every better numbering and every raised bound is posted here, under one
// lock, and its report line written there, so that the lines stay whole and each
// Score line beats the one before. The searches read the best score cheaply at
// their clock checks; a cap search that another thread's find or proof made moot
// is told to halt. The driver owns it; the search under a cap posts to it, so it
// lives beside that search, below the driver.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "common/clock.h"
#include "common/report.h"
#include "pairopt/core/problem.h"

// A thread that searches one cap at a time says which, so that it can be halted
// once the cap is moot: below the proven bound or above the best round; for a
// search that wants a lower round, also at the best round or at the bound's round,
// which the climb from the bound searches.
struct cap_watch {
    std::atomic<int> cap{-1};       // the cap under search; -1 for none
    bool lower_round = false;       // only a numbering of a lower round than the best counts
    std::atomic<bool> halt{false};  // the thread's clock stops its search
};

struct incumbent {
    std::mutex lock;
    const numbering_problem* problem = nullptr;
    owner_table best;  // under the lock
    score best_score = no_limit;
    score bound;
    score told_bound;  // the bound of the last Lower bound line
    // A copy of the best score for reads without the lock: odd while it changes.
    std::atomic<std::uint64_t> version{0};
    std::atomic<std::int64_t> best_round{no_limit.round};
    std::atomic<std::int64_t> best_sum{no_limit.sum};
    report_stream* report = nullptr;
    std::vector<owner_table>* shown = nullptr;  // takes the numbering of every Score line
    search_status* status = nullptr;            // the status line's, updated under the lock
    // The searches of caps that a better numbering or bound may make moot, fixed
    // before the threads start (the driver's thread board holds them); none when null.
    const std::vector<cap_watch*>* watches = nullptr;
};

// Starts with the numbering `start` as the best, reporting it, and `bound`, told
// as the start line.
void open_incumbent(incumbent& inc, const numbering_problem& p, score bound,
                    const owner_table& start, search_clock& clock, report_stream& report,
                    std::vector<owner_table>* shown);

// Takes the numbering when it beats the best and writes its Score line; true then.
bool post_numbering(incumbent& inc, const owner_table& owner, search_clock& clock);
// Raises the bound, never lowers it; when `tell`, and the bound then passes the
// last one told while still below the best, writes a Lower bound line.
void post_bound(incumbent& inc, score bound, search_clock& clock, bool tell = true);

// The best score at this moment, without the lock.
score best_now(const incumbent& inc);
// The best numbering, its score and the bound, as one consistent view.
void read_incumbent(incumbent& inc, owner_table& best, score& best_score, score& bound);

// The sum that a numbering within the cap must beat: the best's when the best
// has this round, none otherwise.
std::int64_t sum_to_beat(const incumbent& inc, int cap);
