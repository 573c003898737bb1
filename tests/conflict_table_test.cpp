// The counts of compatriots' meetings after their caps, kept up to date by trades
// and new caps, against the same counts made afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pairopt/heuristics/conflict_table.h"
#include "tests/pairopt_fields.h"

namespace {

// Meetings of compatriots after their country's cap, pair by pair.
std::int64_t conflicts_by_hand(const numbering_problem& p, const owner_table& owner,
                               const std::vector<int>& cap)
{
    std::int64_t count = 0;
    for (int a = 1; a <= p.npairs; ++a)
        for (int b = a + 1; b <= p.npairs; ++b) {
            const int c = owner[at(a)];
            if (c != single_owner && c == owner[at(b)] &&
                play_in_round(*p.sched, a, b) > cap[at(c)])
                ++count;
        }
    return count;
}

void expect_same_counts(const conflict_table& kept, const numbering_problem& p)
{
    conflict_table fresh;
    build_conflicts(fresh, p, kept.owner, kept.cap);
    EXPECT_EQ(kept.meets, fresh.meets);
    EXPECT_EQ(kept.own, fresh.own);
    EXPECT_EQ(kept.conflicts, conflicts_by_hand(p, kept.owner, kept.cap));
    std::vector<int> critical = kept.critical, expected = fresh.critical;
    std::sort(critical.begin(), critical.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(critical, expected);
}

// Two numbers of one group with different owners, the first a country's; {0, 0}
// when the draws find none.
std::pair<int, int> draw_trade(const numbering_problem& p, const owner_table& owner,
                               random_generator& rng)
{
    for (int draw = 0; draw < 50; ++draw) {
        const int a = 1 + draw_below(rng, p.npairs);
        const group_range& g = p.groups[at(p.group_of[at(a)])];
        const int b = g.first + draw_below(rng, g.last - g.first + 1);
        if (owner[at(a)] != single_owner && owner[at(a)] != owner[at(b)])
            return {a, b};
    }
    return {0, 0};
}

}  // namespace

TEST(PairoptConflictTable, TradesAndNewCapsKeepEveryCountAsACountAfreshWouldHaveIt)
{
    // Random schedules meet a pair with itself now and then, which is no meeting
    // of compatriots.
    for (unsigned seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random_generator rng = seeded_generator(seed);
        schedule s;
        const std::vector<int> groups =
            seed % 3 == 0 ? std::vector<int>{12} : std::vector<int>{7, 6};
        read_schedule_text(random_schedule_text(groups, 9, 5, rng), s);
        const numbering_problem p = make_problem(s, random_countries(groups, {4, 3, 3, 2}, rng));
        std::vector<int> cap;
        for (std::size_t c = 0; c < p.countries.size(); ++c)
            cap.push_back(draw_below(rng, 10));
        conflict_table t;
        build_conflicts(t, p, fill_in_order(p), cap);
        expect_same_counts(t, p);
        for (int move = 0; move < 60; ++move) {
            if (move % 10 == 9) {
                set_country_cap(t, draw_below(rng, static_cast<int>(p.countries.size())),
                                draw_below(rng, 10));
            } else {
                const auto [a, b] = draw_trade(p, t.owner, rng);
                if (a == 0)
                    continue;
                const std::int64_t before = t.conflicts;
                const int change = swap_change(t, a, b, play_in_round(s, a, b));
                trade_numbers(t, a, b);
                EXPECT_EQ(t.conflicts, before + change);
            }
            ASSERT_TRUE(valid_numbering(p, t.owner));
            expect_same_counts(t, p);
        }
    }
}
