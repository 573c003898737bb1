// The layered engine of the pass: the states after each table from those before
// it, each once with its least sum, in a fixed order, cut to a beam of the most
// promising when one is asked for, with the way back of every table. Its
// buffers live in the run and are reused from table to table, so that the pass
// allocates nothing per state.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "pairopt/two_groups/pass_model.h"
#include "pairopt/two_groups/pass_moves.h"
#include "pairopt/two_groups/pass_state.h"
#include "pairopt/two_groups/way_back.h"

// The states after some tables, with their least sums: by part of their keys'
// hash, then ascending by key.
struct pass_layer {
    key_arena keys;
    std::vector<std::int64_t> sums;
};

// The states that one run of states before a table leads to, each once, with its
// least sum and the first state before it that gives that sum: the keys in an
// arena, found by their hash in a table of open addressing.
struct pass_batch {
    key_arena keys;
    std::vector<std::size_t> hashes;
    std::vector<std::int64_t> sums;
    std::vector<pass_trace> trace;
    std::vector<std::int64_t> rest;    // the least still to come from the state
    std::vector<std::uint32_t> slots;  // 1 + the index of a key, 0 for none
};

// The states that one thread makes from its run of states before a table, by part.
struct pass_chunk {
    std::vector<pass_batch> parts;
    std::vector<pass_step> moves;
    std::vector<pass_step> steps;
};

struct pass_run {
    const pass_model* model = nullptr;
    std::int64_t below = 0;
    std::size_t most_states = 0;
    std::size_t beam = 0;  // the states kept at a table, the best; 0 for all
    bool narrowed = false;
    int threads = 1;
    std::atomic<bool>* short_of_threads = nullptr;
    pass_trail trail;                     // per table, in the order of its layer
    std::size_t traced = 0;               // entries of the trail
    std::atomic<std::size_t> offered{0};  // states of the table under way, in all threads
    std::atomic<bool> gave_up{false};
    // Reused from table to table.
    std::vector<pass_chunk> chunks;
    std::vector<pass_batch> merged;
    std::vector<std::vector<std::size_t>> orders;
    std::vector<std::pair<std::int64_t, std::string_view>> ranked;
};

// The state before the first table: every country still to start.
void first_layer(const pass_model& m, pass_layer& layer);

// The states after table `at`, from those before it, into `next`.
void next_layer(pass_run& run, const pass_layer& layer, int at, pass_layer& next);

// The final state of least sum, ties to the first: every country placed; -1 for none.
std::int64_t final_state(const pass_model& m, const pass_layer& layer);
