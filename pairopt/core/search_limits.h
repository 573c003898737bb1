// The work that the exact search may spend on each of its steps, apart from the
// time limit: the defaults are the program's; tests and fuzzers give smaller ones,
// so that a run stays short and the same input always does the same work.
#pragma once

#include <cstddef>
#include <cstdint>

struct search_limits {
    // Threads that the search may run: 1 runs it all in the caller's thread
    // (the page, built without threads, always does).
    int jobs = 1;
    // The threads asked for, when more than `jobs`: the address space holds no
    // more stacks (jobs_within); the search says so.
    int asked_jobs = 0;
    // Tries of the greedy construction before the exact search: ten times the
    // square of the number of pairs, at most this many (and fewer on a large
    // field, optimal_numbering.cpp).
    std::int64_t greedy_tries = 2000;
    // Steps that the bound of one country alone may take for one cap: a large
    // country among many numbers can take forever to prove that it has no set.
    std::int64_t bound_steps = 1000000;
    // The work spent on the prices of a cap (reads of set numbers), before its
    // search and again once a numbering at the cap gives them a target. Prices
    // that prove a cap empty can take that long: on the round robins of 64 and
    // 80 pairs they climb past the cap's largest sum only after 100 to 500
    // million reads (rr64's round 44: 3.7 million sets, 2 s).
    std::size_t quick_prices = 500000000;
    std::size_t thorough_prices = 500000000;
    // Swaps that the hunt for a numbering within a cap may weigh.
    std::int64_t hunt_trials = 2000000;

    // Sets held for one class: rr64's class of eight countries of eight has 3.7
    // million at round 44, and only held sets can be priced.
    std::size_t class_sets = 4000000;
    // A class whose pairs can all be kept apart (in a group that never meets
    // itself, say) has sets in plenty: beyond this many it is walked at the end.
    std::size_t apart_class_sets = 100000;
    std::size_t total_sets = 8000000;                 // sets held for all classes together
    std::size_t set_bytes = std::size_t{256} << 20;   // and the memory they may take
    std::size_t memo_bytes = std::size_t{128} << 20;  // states explored, remembered
    // States that the pass along the tables of a two-group field may keep at one
    // table, a few hundred bytes each while the table is under way; the way back
    // keeps 12 bytes for every state of every table, up to 20 times this many.
    // Two groups of 100 in countries of 17 take 830,000 at round 18, aimed just
    // above its least sum, and 23 million on the way back.
    std::size_t pass_states = 1500000;
    // Steps of the multipliers of the bound of a two-group movement's windows
    // where the pass does not decide the cap, and the memory of its windows'
    // counts. The steps end sooner once their length has halved 14 times: two
    // groups of 100 in 12 countries of skewed sizes reach 6342 after 300 steps
    // and 6351 after 700, where they stay, ending after about 900 (1.5 s with 8
    // jobs, 60 MB in all).
    int window_steps = 1000;
    std::size_t window_bytes = std::size_t{256} << 20;
    // Kicks of the levels' swaps (pairopt/levelled/level_swaps.h) from their best,
    // a few milliseconds each on forty pairs; a test's -1 makes no swaps at all,
    // to leave every improvement to the levels' exact search.
    std::int64_t level_kicks = 5000;
    // A test's: every cap of the climb throws std::bad_alloc, as an allocation
    // of its search that fails.
    bool fail_in_climb = false;
};

// The bytes that one state of the pass along the tables takes while its table is
// under way, with its share of the way back (20 entries of 12 bytes).
constexpr std::size_t pass_state_bytes = 300 + 20 * 12;

// The memory that the limits let the search hold at most, roughly: its sets,
// memo and windows' counts, and the pass's states.
std::size_t limited_bytes(const search_limits& limits);

// The part of `usable` bytes (what the process may take: its address-space limit
// or the physical memory, the lesser) that the limits may hold: half of what the
// stacks of `jobs` threads of `stack` bytes leave, the stacks counted for at most
// half. The other half is the problem's, the threads' scratch and malloc's.
std::size_t search_share(std::size_t usable, int jobs, std::size_t stack);

// The jobs of the `asked` whose stacks of `stack` bytes take at most half of an
// address space of `usable` bytes; at least 1.
int jobs_within(std::size_t usable, std::size_t stack, int asked);

// The limits scaled down together so that limited_bytes fits within `share`
// bytes; as they are when it does already.
search_limits fit_to_memory(search_limits limits, std::size_t share);
