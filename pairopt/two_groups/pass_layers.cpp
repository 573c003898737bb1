// The layered engine: expanding a layer into batches by part of the keys' hash,
// merging the threads' batches in a fixed order, the beam and the next layer.
#include "pairopt/two_groups/pass_layers.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "pairopt/core/job_pool.h"

namespace {

// The way back of all tables together may hold this many entries for every state
// that one table may keep: two groups of 100 in countries of 17 take 23 million
// at round 18, aimed just above the least sum.
constexpr std::size_t trail_per_state = 20;

// The number of parts that the states of a table are sorted into by the low bits
// of their keys' hash: fixed, so that the order of a layer does not hang on the
// threads. A part's table of slots takes the bits above them.
constexpr int part_bits = 6;
constexpr std::size_t layer_parts = std::size_t{1} << part_bits;

void clear_batch(pass_batch& b)
{
    b.keys.clear();
    b.hashes.clear();
    b.sums.clear();
    b.trace.clear();
    b.rest.clear();
    std::fill(b.slots.begin(), b.slots.end(), 0U);
}

// The slot of a key in the batch's table: its own, or the free one where it goes.
std::size_t slot_of(const pass_batch& b, std::string_view key, std::size_t hash)
{
    const std::size_t mask = b.slots.size() - 1;
    for (std::size_t i = (hash >> part_bits) & mask;; i = (i + 1) & mask) {
        const std::uint32_t s = b.slots[i];
        if (s == 0 || (b.hashes[s - 1] == hash && b.keys.at(s - 1) == key))
            return i;
    }
}

// Twice the slots, at least 64, and every key in its new slot.
void grow_slots(pass_batch& b)
{
    b.slots.assign(std::max<std::size_t>(64, 2 * b.slots.size()), 0U);
    const std::size_t mask = b.slots.size() - 1;
    for (std::size_t k = 0; k < b.hashes.size(); ++k) {
        std::size_t i = (b.hashes[k] >> part_bits) & mask;
        while (b.slots[i] != 0)
            i = (i + 1) & mask;
        b.slots[i] = static_cast<std::uint32_t>(k + 1);
    }
}

// Takes a state into the batch, or its lower sum; true when it is new there.
bool offer(pass_batch& b, std::string_view key, std::size_t hash, std::int64_t sum,
           const pass_trace& how, std::int64_t rest)
{
    if (2 * (b.hashes.size() + 1) > b.slots.size())
        grow_slots(b);
    const std::size_t i = slot_of(b, key, hash);
    if (b.slots[i] == 0) {
        b.keys.push(key);
        b.hashes.push_back(hash);
        b.sums.push_back(sum);
        b.trace.push_back(how);
        b.rest.push_back(rest);
        b.slots[i] = static_cast<std::uint32_t>(b.hashes.size());
        return true;
    }
    const std::size_t k = b.slots[i] - 1;
    if (sum < b.sums[k]) {
        b.sums[k] = sum;
        b.trace[k] = how;
    }
    return false;
}

// The steps from state `i` of the layer that may still lead within the cap and
// below the sum aimed at, offered to the chunk's batches by their keys' parts.
void expand_state(pass_run& run, const pass_layer& layer, int at, std::size_t i, pass_chunk& c)
{
    const pass_model& m = *run.model;
    c.moves.clear();
    const pass_step from{read_key(layer.keys.at(i), m.mult.size(), kept_bytes(m))};
    fill_moving(m, from, at, c.moves);
    c.steps.clear();
    for (const pass_step& mv : c.moves)
        fill_stationary(m, mv, at, c.steps);
    pass_key key;
    for (pass_step& s : c.steps) {
        const std::int64_t sum = layer.sums[i] + s.cost;
        if (s.state.open.spilled || s.state.ghost_places.spilled)
            run.gave_up = true;
        const int busy = busy_tables(m, s.state);
        if (!age_open(m, s.state, busy) || !free_pairs_suffice(m, s.state, at))
            continue;
        const std::int64_t rest = cost_to_come(m, s.state, busy);
        if (sum + rest >= run.below)
            continue;
        make_key(s.state, key);
        const std::size_t hash = std::hash<std::string_view>{}(key.view());
        // The threads' states together, before they are merged: a table that
        // would keep too many gives up while it is under way.
        if (offer(c.parts[hash % c.parts.size()], key.view(), hash, sum,
                  {static_cast<std::int32_t>(i), s.moving, s.stationary}, rest) &&
            ++run.offered > 2 * run.most_states)
            run.gave_up = true;
    }
}

// The states after table `at` from the states [first, last) before it.
void expand(pass_run& run, const pass_layer& layer, int at, std::size_t first, std::size_t last,
            pass_chunk& c)
{
    for (pass_batch& b : c.parts)
        clear_batch(b);
    for (std::size_t i = first; i < last && !run.gave_up; ++i)
        expand_state(run, layer, at, i, c);
}

// One part of the states after the table: the chunks' batches merged in the
// order of the chunks, then the order of its keys, so that which state comes
// first, and with it every tie, does not hang on the sum aimed at.
void merge_part(pass_run& run, std::size_t part)
{
    pass_batch& into = run.merged[part];
    clear_batch(into);
    for (const pass_chunk& c : run.chunks) {
        const pass_batch& b = c.parts[part];
        for (std::size_t k = 0; k < b.hashes.size(); ++k)
            offer(into, b.keys.at(k), b.hashes[k], b.sums[k], b.trace[k], b.rest[k]);
    }
    std::vector<std::size_t>& order = run.orders[part];
    order.resize(into.hashes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return into.keys.at(x) < into.keys.at(y); });
}

// In a beam, the states kept at a table: those of the least sum with the least
// still to come, ties to the lowest key.
struct beam_cut {
    bool active = false;
    std::int64_t value = 0;
    std::string_view key;
    bool beyond(std::int64_t v, std::string_view k) const
    {
        return v > value || (v == value && k > key);
    }
};

beam_cut beam_threshold(pass_run& run)
{
    beam_cut cut;
    std::size_t total = 0;
    for (const pass_batch& b : run.merged)
        total += b.hashes.size();
    if (run.beam == 0 || total <= run.beam)
        return cut;
    run.ranked.clear();
    for (const pass_batch& b : run.merged)
        for (std::size_t k = 0; k < b.hashes.size(); ++k)
            run.ranked.emplace_back(b.sums[k] + b.rest[k], b.keys.at(k));
    std::nth_element(run.ranked.begin(),
                     run.ranked.begin() + static_cast<std::ptrdiff_t>(run.beam - 1),
                     run.ranked.end());
    cut.active = true;
    cut.value = run.ranked[run.beam - 1].first;
    cut.key = run.ranked[run.beam - 1].second;
    return cut;
}

// The merged states, part by part in the order of their keys, that the beam
// keeps, into the next layer and the way back of the table.
void keep_states(pass_run& run, pass_layer& next)
{
    const beam_cut cut = beam_threshold(run);
    run.narrowed = run.narrowed || cut.active;
    next.keys.clear();
    next.sums.clear();
    std::vector<pass_trace> trace;
    for (std::size_t part = 0; part < layer_parts; ++part) {
        const pass_batch& b = run.merged[part];
        for (const std::size_t k : run.orders[part]) {
            if (cut.active && cut.beyond(b.sums[k] + b.rest[k], b.keys.at(k)))
                continue;
            next.keys.push(b.keys.at(k));
            next.sums.push_back(b.sums[k]);
            trace.push_back(b.trace[k]);
        }
    }
    run.traced += trace.size();
    run.trail.push_back(std::move(trace));
}

}  // namespace

void first_layer(const pass_model& m, pass_layer& layer)
{
    pass_state st;
    st.left.assign(m.mult.begin(), m.mult.end());
    for (std::size_t k = 0; k < kept_bytes(m); ++k)
        st.kept.push_back(0);
    pass_key key;
    make_key(st, key);
    layer.keys.clear();
    layer.keys.push(key.view());
    layer.sums.assign(1, 0);
}

// Each state's least sum; a tie goes to the earliest state before it, so that
// the way back is the same however many threads ran and whatever sum the pass
// aims at.
void next_layer(pass_run& run, const pass_layer& layer, int at, pass_layer& next)
{
    const std::size_t chunks = run.threads <= 1 ? 1 : static_cast<std::size_t>(run.threads) * 4;
    if (run.chunks.size() != chunks) {
        run.chunks.assign(chunks, pass_chunk{std::vector<pass_batch>(layer_parts), {}, {}});
        run.merged.assign(layer_parts, pass_batch{});
        run.orders.assign(layer_parts, {});
    }
    run.offered = 0;
    const std::size_t size = layer.keys.size();
    run_jobs(
        run.threads, chunks,
        [&](std::size_t c) {
            expand(run, layer, at, size * c / chunks, size * (c + 1) / chunks, run.chunks[c]);
        },
        run.short_of_threads);
    run_jobs(
        run.threads, layer_parts, [&](std::size_t part) { merge_part(run, part); },
        run.short_of_threads);
    keep_states(run, next);
    if (next.keys.size() > run.most_states || run.traced > trail_per_state * run.most_states)
        run.gave_up = true;
}

std::int64_t final_state(const pass_model& m, const pass_layer& layer)
{
    std::int64_t best = -1;
    for (std::size_t i = 0; i < layer.keys.size(); ++i) {
        const pass_state st = read_key(layer.keys.at(i), m.mult.size(), kept_bytes(m));
        const bool done = st.open.empty() && std::all_of(st.left.begin(), st.left.end(),
                                                         [](std::uint8_t l) { return l == 0; });
        if (done && (best < 0 || layer.sums[i] < layer.sums[static_cast<std::size_t>(best)]))
            best = static_cast<std::int64_t>(i);
    }
    return best;
}
