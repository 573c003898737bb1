// The sets of a cap: every set of every class held, cheapest first, or the class
// walked when its sets overflow their room; priced, the sets ascend by reduced
// cost and the bound they prove reaches the optimum of the linear program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pairopt/bounds/least_rounds.h"
#include "pairopt/cap/cap_sets.h"
#include "tests/every_set.h"
#include "tests/pairopt_fields.h"

namespace {

// The held sets of class c, as their numbers.
std::vector<std::vector<int>> held_sets(const cap_sets& cs, std::size_t c)
{
    std::vector<std::vector<int>> sets;
    const class_sets& k = cs.sets[c];
    for (std::size_t s = 0; s < k.cost.size(); ++s) {
        const bit_word* row = k.bits.data() + s * cs.words;
        std::vector<int> set;
        for (int x = next_bit(row, 1, cs.problem->npairs); x > 0;
             x = next_bit(row, x + 1, cs.problem->npairs))
            set.push_back(x);
        sets.push_back(set);
    }
    return sets;
}

// The sets of a cap against every set of every class: the same sets, each at
// the square of its latest round, cheapest first; empty where some class has
// fewer sets than countries.
void check_cap(const numbering_problem& p, int cap, const std::vector<int>& least_round,
               std::int64_t least_sum, const std::string& where)
{
    search_clock clock = fake_clock(1e9, 0);
    cap_sets cs;
    const cap_fit fit = prepare_cap(cs, p, cap, least_round, {}, clock);
    bool enough = true;
    for (std::size_t c = 0; c < p.classes.size(); ++c) {
        std::vector<std::vector<int>> expected = every_set(p, p.classes[c].need, cap);
        enough = enough && expected.size() >= p.classes[c].members.size();
        if (fit != cap_fit::fits)
            continue;
        std::vector<std::vector<int>> held = held_sets(cs, c);
        const std::vector<std::int64_t>& cost = cs.sets[c].cost;
        for (std::size_t s = 0; s < held.size(); ++s)
            EXPECT_EQ(cost[s], square(latest_round(*p.sched, held[s]))) << where;
        EXPECT_TRUE(std::is_sorted(cost.begin(), cost.end())) << where;
        EXPECT_EQ(cs.sets[c].least_cost, cost.front()) << where;
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, expected) << where;
    }
    EXPECT_EQ(fit, enough ? cap_fit::fits : cap_fit::empty) << where;
    if (fit == cap_fit::fits && least_sum != most_sum_value) {
        EXPECT_LE(sum_bound(cs), least_sum) << where;
    }
}

}  // namespace

TEST(CapSets, HoldEverySetOfEveryClassCheapestFirst)
{
    for (unsigned seed = 0; seed < 300; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        const std::vector<int> rounds = meeting_rounds(p);
        search_clock clock = fake_clock(1e9, 0);
        const std::vector<int> least_round = least_rounds(p, rounds, clock);
        std::vector<std::int64_t> least(rounds.size(), most_sum_value);
        score_every_numbering(p, [&](score found) {
            for (std::size_t i = 0; i < rounds.size(); ++i)
                if (found.round <= rounds[i])
                    least[i] = std::min(least[i], found.sum);
        });
        for (std::size_t i = 0; i < rounds.size(); ++i)
            check_cap(p, rounds[i], least_round, least[i],
                      "seed " + std::to_string(seed) + ", cap " + std::to_string(rounds[i]));
    }
}

TEST(CapSets, PricedAscendByReducedCostAndReachTheOptimumOfTheLinearProgram)
{
    for (const lp_optimum_case& c : lp_optimum_cases()) {
        schedule s;
        read_schedule_text(round_robin_text(c.pairs), s);
        const numbering_problem p = problem_of(s, c.countries);
        search_clock clock = fake_clock(1e9, 0);
        const std::vector<int> least_round = least_rounds(p, meeting_rounds(p), clock);
        cap_sets cs;
        ASSERT_EQ(prepare_cap(cs, p, c.cap, least_round, {}, clock), cap_fit::fits);
        const std::int64_t plain = sum_bound(cs);
        std::vector<std::vector<int>> before = held_sets(cs, 0);
        cs = price_cap(std::move(cs), 1000000, 100000000, clock);
        EXPECT_EQ(sum_bound(cs), c.optimum) << c.pairs << " pairs";
        EXPECT_LT(plain, c.optimum) << c.pairs << " pairs";
        EXPECT_TRUE(cs.prices.exact);
        for (const class_sets& k : cs.sets)
            EXPECT_TRUE(std::is_sorted(k.reduced.begin(), k.reduced.end())) << c.pairs << " pairs";
        // The same sets, in another order.
        std::vector<std::vector<int>> after = held_sets(cs, 0);
        EXPECT_NE(after, before) << c.pairs << " pairs";
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << c.pairs << " pairs";
    }
}

TEST(CapSets, WalkAClassWhoseSetsOverflowTheirRoom)
{
    // Two groups of 6: pairs of one group never meet, so a country within one
    // group is kept apart from round 0 and has sets in plenty; a country of both
    // groups has fewer.
    schedule s;
    read_schedule_text(two_group_text(6), s);
    const numbering_problem p = problem_of(s, {{3, 0}, {1, 2}, {1, 2}});
    search_clock clock = fake_clock(1e9, 0);
    const std::vector<int> rounds = meeting_rounds(p);
    const std::vector<int> least_round = least_rounds(p, rounds, clock);
    const int cap = rounds.back();
    struct {
        std::size_t class_sets, apart_class_sets;
        bool apart_walked, mixed_walked, held_back;
    } cases[] = {
        {4000000, 100000, false, false, false},
        {4000000, 5, true, false, false},  // walked by design, not for want of room
        {5, 4000000, false, true, true},
    };
    for (const auto& c : cases) {
        search_limits limits;
        limits.class_sets = c.class_sets;
        limits.apart_class_sets = c.apart_class_sets;
        cap_sets cs;
        ASSERT_EQ(prepare_cap(cs, p, cap, least_round, limits, clock), cap_fit::fits);
        const std::string where = "room " + std::to_string(c.class_sets) + ", apart " +
                                  std::to_string(c.apart_class_sets);
        std::int64_t walked_least = 0;
        for (std::size_t k = 0; k < p.classes.size(); ++k) {
            const bool apart = least_round[k] == 0;
            EXPECT_EQ(cs.sets[k].lazy, apart ? c.apart_walked : c.mixed_walked) << where;
            if (cs.sets[k].lazy) {
                EXPECT_EQ(cs.sets[k].least_cost, square(least_round[k])) << where;
                walked_least +=
                    square(least_round[k]) * static_cast<std::int64_t>(p.classes[k].members.size());
            }
        }
        EXPECT_EQ(cs.held_back, c.held_back) << where;
        EXPECT_GE(sum_bound(cs), walked_least) << where;
        // Only held sets are priced.
        const bool walked = c.apart_walked || c.mixed_walked;
        cs = price_cap(std::move(cs), most_sum(p, cap), 100000000, clock);
        if (walked) {
            EXPECT_FALSE(cs.prices.priced) << where;
        }
    }
}
