// Fuzz target: the whole input of pairseat, a meeting schedule and the roster,
// read as the program reads it and numbered by a few tries. Either the reading
// stops with one of the suite's messages, or every try that beats the best so
// far leaves a numbering that holds each pair once, on a number of its own group,
// with the score that the try reported.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "common/subr.h"
#include "fuzz/checks.h"
#include "pairseat/numbering.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"
#include "pairseat/search.h"
#include "tests/rescore.h"

namespace {

// Fields of more pair numbers are left out: their meeting table is only mapped
// until used, but the fuzzer would count it, and the memory-limit cases of the
// command line cover it.
constexpr std::int64_t most_pairs = 2048;

// A handful of tries show the placing, the abandon against the limit and the
// saving; the full budget of 10 n² tries would make one input take seconds.
constexpr int most_tries = 4;

void require_valid_numbering(const schedule& s, const roster& r, score reported)
{
    std::vector<const pair*> placed;
    for (int k = 1; k <= r.totalpairs; ++k) {
        const pair* p = r.currentnumbering[static_cast<std::size_t>(k)];
        require(p != nullptr, "a finished try left a pair number free");
        require(p->first <= k && k <= p->last, "a pair holds a number outside its group");
        placed.push_back(p);
    }
    std::sort(placed.begin(), placed.end());
    require(std::adjacent_find(placed.begin(), placed.end()) == placed.end(),
            "a pair holds two pair numbers");
    require(placed.size() == r.pairs.size(), "the numbering does not hold every pair");
    const score again = recomputed_score(s, r, r.currentnumbering);
    require(again.round == reported.round && again.sum == reported.sum,
            "the score of the numbering is not the one the try reported");
}

// The search driver's own steps, within a handful of tries, on a fake clock.
void number_field(const schedule& s, roster& r, std::uint64_t seed)
{
    numbering_state tries;
    start_numbering(tries, s, r, seed);
    search state;
    start_search(state, r.totalpairs);
    search_clock clock = fake_clock(std::numeric_limits<double>::infinity(), 0);
    report_stream reports;
    open_kept_report(reports);
    for (int t = 0; t < most_tries && next_try(state); ++t) {
        const score made = numbering_try(tries, search_limit(state));
        // A try that does not beat the best may have been abandoned half made.
        if (!record_try(state, made, clock, reports))
            continue;
        require_valid_numbering(s, r, made);
        save_numbering(r);
        if (made.round == 0 && made.sum == 0)
            break;
    }
    report_final(state, reports);
    require(reports.kept.rfind("Found best possibility at try ", 0) == 0 ||
                reports.kept.find("\nFound best possibility at try ") != std::string::npos,
            "no final report line");
    require(state.found || r.totalpairs == 0, "no try finished");
    if (!state.found)
        return;
    static output out;
    open_kept_output(out);
    output_numbering(r, out);
    flush_output(out);
    require(std::count(out.kept.begin(), out.kept.end(), '\n') == r.totalpairs,
            "the roster written back is not one line per pair number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (announced_pairs(text) > most_pairs)
        return -1;
    static schedule s;
    roster r;
    if (!read_field(text, s, r))
        return 0;
    try {
        number_field(s, r, size);
    } catch (const fatal_error& failure) {
        // With a roster of as many lines as the groups hold, every pair has a
        // free number of its own: "no place for pair" cannot happen.
        require_suite_message(failure.message, {"Too many pairs in a country"});
    }
    return 0;
}
