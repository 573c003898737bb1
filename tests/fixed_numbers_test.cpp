// Numbers that the director fixes: pins, and an earlier numbering kept with a
// limit of moves. The search proves the best score under them, against every
// numbering of small fields; the steps that find numberings keep to them, and
// the steps that only bound stay below the best that keeps to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fatal.h"
#include "pairopt/core/fixed.h"
#include "pairopt/driver/solver.h"
#include "pairopt/heuristics/conflict_walk.h"
#include "pairopt/heuristics/hunt.h"
#include "pairopt/heuristics/local_search.h"
#include "pairopt/two_groups/table_pass.h"
#include "pairopt/two_groups/window_bound.h"
#include "tests/fixed_fields.h"
#include "tests/two_group_fields.h"

namespace {

// What is fixed on a field: numbers pinned as a numbering drawn at random holds
// them (a count, or a share of the pairs in percent), and the numbers kept of
// another such numbering (all but `new_pairs` of them, those of pairs entered
// since), of which `moves` may change owner.
struct fixed_case {
    const char* name;
    int pins = 0;
    int pin_percent = 0;
    bool kept = false;
    int new_pairs = 0;
    int moves = 0;
};

const std::vector<fixed_case>& fixed_cases()
{
    static const std::vector<fixed_case> cases = {
        {"one pin", 1},
        {"two pins", 2},
        {"a third pinned", 0, 34},
        {"every number pinned", 0, 100},
        {"kept, no move", 0, 0, true, 0, 0},
        {"kept, one move", 0, 0, true, 0, 1},
        {"kept, two moves", 0, 0, true, 0, 2},
        {"kept but two new pairs, one move", 0, 0, true, 2, 1},
        {"a pin and kept, two moves", 1, 0, true, 1, 2},
    };
    return cases;
}

// The fixed numbers of a case on a field, drawn from the seed. A pin comes from
// the kept numbering when there is one, so that it moves nothing by itself.
fixed_numbers draw_fixed(const numbering_problem& p, const fixed_case& c, unsigned seed)
{
    random_generator rng = seeded_generator(seed);
    const owner_table earlier = random_numbering(p, rng);
    const owner_table other = c.kept ? earlier : random_numbering(p, rng);
    fixed_numbers f;
    const int pins = c.pins + (p.npairs * c.pin_percent + 99) / 100;
    if (pins > 0)
        f.pinned = draw_pins(p, other, pins, rng);
    if (c.kept) {
        f.kept = draw_pins(p, earlier, p.npairs - c.new_pairs, rng);
        f.most_moves = c.moves;
    }
    return f;
}

// Every case on `count` small fields from seed_base on, searched to the end and
// checked against every numbering that keeps to what is fixed.
void check_fixed_fields(const search_limits& limits, unsigned seed_base, unsigned count)
{
    for (unsigned seed = seed_base; seed < seed_base + count; ++seed) {
        schedule s;
        const numbering_problem field = draw_problem(seed, s);
        for (const fixed_case& c : fixed_cases()) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + c.name);
            const numbering_problem p = with_fixed(field, draw_fixed(field, c, seed));
            search_clock clock = fake_clock(1e9, 0);
            report_stream report;
            const solver_result result =
                solve_numbering(p, fill_in_order(p), clock, report, limits);
            ASSERT_TRUE(result.optimal);
            ASSERT_TRUE(valid_numbering(p, result.best));
            EXPECT_TRUE(honours_fixed(p, result.best));
            EXPECT_EQ(numbering_score(p, result.best), result.best_score);
            EXPECT_EQ(result.best_score, best_fixed_by_enumeration(p));
            EXPECT_EQ(result.bound, result.best_score);
        }
    }
}

}  // namespace

TEST(FixedNumbers, TheSearchProvesTheBestThatKeepsToThemOnSmallFields)
{
    check_fixed_fields(search_limits{}, 0, 40);
}

TEST(FixedNumbers, TheWalkOverFreeNumbersKeepsToThemToo)
{
    // No room for held sets: every country is walked among the free numbers; then
    // room for a few, so that some classes are held and others walked.
    check_fixed_fields(search_limits{.class_sets = 0, .apart_class_sets = 0, .total_sets = 0}, 100,
                       20);
    check_fixed_fields(search_limits{.class_sets = 8, .apart_class_sets = 8, .total_sets = 12}, 200,
                       20);
}

TEST(FixedNumbers, TheThreadsBesideTheClimbKeepToThem)
{
    check_fixed_fields(search_limits{.jobs = 8}, 300, 20);
}

TEST(FixedNumbers, TwoGroupMovementsTakeThePassesAndKeepToThem)
{
    random_generator rng = seeded_generator(25);
    for (int trial = 0; trial < 16; ++trial) {
        schedule s;
        const numbering_problem field = random_two_groups(4 + trial % 3, 4, rng, s);
        for (const fixed_case& c : fixed_cases()) {
            SCOPED_TRACE("trial " + std::to_string(trial) + ", " + c.name);
            const numbering_problem p =
                with_fixed(field, draw_fixed(field, c, static_cast<unsigned>(trial)));
            search_clock clock = fake_clock(1e9, 0);
            report_stream report;
            const solver_result result =
                solve_numbering(p, fill_in_order(p), clock, report, search_limits{});
            ASSERT_TRUE(result.optimal);
            EXPECT_TRUE(valid_numbering(p, result.best) && honours_fixed(p, result.best));
            EXPECT_EQ(result.best_score, best_fixed_by_enumeration(p));
        }
    }
}

TEST(FixedNumbers, ThePassFindsOnlyWhatKeepsToThemAndTheWindowsBoundIt)
{
    random_generator rng = seeded_generator(7);
    for (int trial = 0; trial < 12; ++trial) {
        schedule s;
        const numbering_problem field = random_two_groups(4 + trial % 3, 5, rng, s);
        const table_rotation t = find_table_rotation(field);
        for (const fixed_case& c : fixed_cases()) {
            SCOPED_TRACE("trial " + std::to_string(trial) + ", " + c.name);
            const numbering_problem p =
                with_fixed(field, draw_fixed(field, c, static_cast<unsigned>(trial)));
            const std::map<int, std::int64_t> least = least_fixed_sum_per_cap(p);
            for (int cap : meeting_rounds(p)) {
                search_clock clock = fake_clock(1e9, 0);
                const pass_answer a =
                    pass_cap(p, t, cap, std::int64_t{1} << 40, {100000, 1}, clock);
                const bool held = least.count(cap) > 0;
                if (a.verdict == pass_verdict::found) {
                    EXPECT_TRUE(honours_fixed(p, a.numbering)) << "cap " << cap;
                    EXPECT_EQ(a.least_sum, held ? least.at(cap) : -1) << "cap " << cap;
                } else if (a.verdict == pass_verdict::none) {
                    EXPECT_FALSE(held) << "cap " << cap;
                } else if (a.verdict == pass_verdict::bound && held) {
                    EXPECT_LE(a.least_sum, least.at(cap)) << "cap " << cap;
                }
                if (!held)
                    continue;
                const std::int64_t bound =
                    window_bound(p, t, cap, least.at(cap), window_limits{200}, clock);
                EXPECT_LE(bound, least.at(cap)) << "cap " << cap;
            }
        }
    }
}

TEST(FixedNumbers, TheHeuristicsKeepToThem)
{
    // The local search and the perturbations move kept numbers within the limit;
    // the conflict walk and the hunt leave every frozen number where it stands.
    int moved = 0;
    for (unsigned seed = 0; seed < 30; ++seed) {
        schedule s;
        const numbering_problem field = draw_problem(seed, s);
        for (const std::size_t i : {2U, 5U, 6U}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + fixed_cases()[i].name);
            const numbering_problem p =
                with_fixed(field, draw_fixed(field, fixed_cases()[i], seed));
            owner_table start = fill_in_order(p);
            repair_onto_fixed(p, start);
            ASSERT_TRUE(honours_fixed(p, start) && count_moves(p, start) == 0);
            const auto keeps = [&](const owner_table& owner, bool walked) {
                EXPECT_TRUE(valid_numbering(p, owner) && honours_fixed(p, owner));
                for (int k = 1; k <= p.npairs; ++k) {
                    if (walked && frozen(p, k)) {
                        EXPECT_EQ(owner[at(k)], start[at(k)]) << "number " << k;
                    }
                }
            };
            search_clock clock = fake_clock(1e9, 0);
            owner_table improved = start;
            improve_numbering(p, improved, clock);
            keeps(improved, false);
            moved += count_moves(p, improved);
            owner_table hunted = start;
            hunt_within_cap(p, hunted, 1, 5000, seed, clock);
            keeps(hunted, true);
            keeps(perturb_numbering(p, start, seed, p.npairs), false);
            conflict_walk w;
            start_conflict_walk(w, p, start, seed);
            search_clock walk_clock = fake_clock(0.05, 0.0001);
            walk_conflicts(w, walk_clock);
            keeps(w.best, true);
        }
    }
    EXPECT_GT(moved, 0);
}

TEST(FixedNumbers, TheMovesOfANumberingAreTheSumOfItsCountriesSets)
{
    // Counted by hand: number 2, kept for a one-pair country, taken by the
    // country; number 4, kept for the country, left to a one-pair country.
    schedule s;
    read_schedule_text(round_robin_text(4), s);
    numbering_problem p =
        make_problem(s, {{2}, {1}, {1}}, {{}, {no_pin, 0, single_owner, single_owner, 0}, 3});
    EXPECT_EQ(count_moves(p, {0, 0, 0, single_owner, single_owner}), 2);
    EXPECT_EQ(count_moves(p, {0, 0, single_owner, single_owner, 0}), 0);
    // On drawn fields the sets' moves add up to the count, whatever the numbering.
    for (unsigned seed = 0; seed < 40; ++seed) {
        schedule drawn;
        const numbering_problem field = draw_problem(seed, drawn);
        const fixed_numbers f = draw_fixed(field, fixed_cases()[7], seed);
        const numbering_problem q = with_fixed(field, f);
        if (!has_moves_limit(q))
            continue;
        random_generator rng = seeded_generator(seed + 1000);
        const owner_table owner = random_numbering(q, rng);
        const std::size_t words = words_for(q.npairs);
        const fixed_rows rows = make_fixed_rows(q, words);
        int sum = 0;
        for (std::size_t c = 0; c < q.classes.size(); ++c)
            for (int member : q.classes[c].members) {
                std::vector<bit_word> row(words, 0);
                for (int k = 1; k <= q.npairs; ++k)
                    if (owner[at(k)] == member)
                        set_bit(row.data(), k);
                sum += set_moves(rows, c, row.data());
            }
        EXPECT_EQ(sum, count_moves(q, owner)) << "seed " << seed;
    }
}

TEST(FixedNumbers, TheProblemSettlesWhatIsFixed)
{
    schedule s;
    read_schedule_text(round_robin_text(10), s);
    const std::vector<std::vector<int>> countries{{3}, {3}, {3}, {1}};
    const std::vector<int> kept{no_pin, 0, 0, 0, 1, 1, 1, 2, 2, 2, single_owner};
    // With no moves every kept number is a pin.
    numbering_problem p = make_problem(s, countries, {{}, kept, 0});
    EXPECT_EQ(p.fixed.pinned, kept);
    EXPECT_TRUE(p.fixed.kept.empty());
    // A limit that every kept number could use binds nothing.
    p = make_problem(s, countries, {{}, kept, 10});
    EXPECT_FALSE(has_fixed(p));
    // A country with a pin is a class alone; the two others still one class.
    std::vector<int> pinned(11, no_pin);
    pinned[5] = 1;
    p = make_problem(s, countries, {pinned, {}, 0});
    ASSERT_EQ(p.classes.size(), 2U);
    EXPECT_EQ(p.classes[0].members, (std::vector<int>{0, 2}));
    EXPECT_EQ(p.classes[1].members, (std::vector<int>{1}));
    // Pins that take more kept numbers from their owners than the moves allow.
    pinned[1] = 2;
    pinned[2] = 2;
    EXPECT_THROW(make_problem(s, countries, {pinned, kept, 1}), fatal_error);
    EXPECT_NO_THROW(make_problem(s, countries, {pinned, kept, 2}));
}
