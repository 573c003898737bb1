// What the two walks of the search under a cap share: the numbering they reach,
// and the walk's state at its root.
#include "pairopt/cap/cap_walk.h"

namespace cap_walking {

void take_found(cap_walk& w, const owner_table& owner, std::int64_t sum, bool stopped)
{
    cap_result& r = w.result;
    r.best = owner;
    r.best_sum = sum;
    r.found = true;
    r.stopped = stopped;
    if (w.options.shared != nullptr)
        post_numbering(*w.options.shared, owner, *w.clock);
}

void record_solution(cap_walk& w)
{
    const numbering_problem& p = *w.problem;
    owner_table owner(at(p.npairs) + 1, single_owner);
    std::vector<std::size_t> next_member(w.nclasses, 0);
    for (std::size_t b = 0; b < w.block_class.size(); ++b) {
        const auto c = at(w.block_class[b]);
        const int country = p.classes[c].members[next_member[c]++];
        const bit_word* row = w.block_bits.data() + b * w.words;
        for (int k = next_bit(row, 1, p.npairs); k > 0; k = next_bit(row, k + 1, p.npairs))
            owner[at(k)] = country;
    }
    // A numbering at the bound of the cap cannot be beaten within it: the rest
    // of the search could only prove that.
    take_found(w, owner, w.cost, w.options.stop_at_first || w.cost <= sum_bound(*w.cs));
}

// The walk at its root: nothing placed, every class's list whole. The scratch
// rows are sized for the deepest walk, one level per pair number at most.
void start_cap_walk(cap_walk& w, const cap_sets& cs, const cap_search_options& options,
                    search_clock& clock)
{
    const numbering_problem& p = *cs.problem;
    w.cs = &cs;
    w.problem = &p;
    w.options = options;
    w.clock = &clock;
    w.words = cs.words;
    w.nclasses = cs.sets.size();
    w.result.best_sum = options.best_sum;
    w.used.assign(w.words, 0);
    for (const country_class& k : p.classes)
        w.remaining.push_back(static_cast<int>(k.members.size()));
    w.singles_left = p.singles;
    w.floor.assign(w.nclasses, 0);
    const std::size_t levels = at(p.npairs) + 2;
    w.free_rows.assign(levels * w.words, 0);
    w.set_rows.assign(levels * w.words, 0);
    w.walks.resize(levels);
    w.lazy_need.resize(levels);
    w.lazy_numbers.resize(levels);
    w.group_rows.assign(p.groups.size() * w.words, 0);
    for (std::size_t g = 0; g < p.groups.size(); ++g)
        for (int k = p.groups[g].first; k <= p.groups[g].last; ++k)
            set_bit(w.group_rows.data() + g * w.words, k);
    w.lone.assign(w.words, 0);
    init_memo(w.memo, w.words + w.nclasses + (cs.fixed.moves ? 1 : 0), options.memo_bytes);
    for (std::size_t c = 0; c < w.nclasses; ++c) {
        w.spans.push_back(w.pool.size());
        for (std::size_t s = 0; s < cs.sets[c].cost.size(); ++s)
            w.pool.push_back(static_cast<int>(s));
        w.spans.push_back(w.pool.size());
    }
}

}  // namespace cap_walking
