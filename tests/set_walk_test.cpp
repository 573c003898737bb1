// The walk over the sets of numbers within a cap, against every choice of numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pairopt/cap/set_walk.h"
#include "tests/pairopt_fields.h"

TEST(SetWalk, WalksExactlyTheSetsWithinTheCap)
{
    // Every set of the walk, against every choice of numbers with the right count
    // per group whose meetings all lie within the cap.
    struct {
        std::string text;
        std::vector<int> need;
        int cap;
    } cases[] = {
        {round_robin_text(8), {3}, 3},  {round_robin_text(8), {4}, 5},
        {two_group_text(5), {2, 2}, 3}, {two_group_text(4), {1, 2}, 2},
        {two_group_text(8), {5, 2}, 5}, {two_group_text(8), {2, 4}, 6},
    };
    for (const auto& c : cases) {
        schedule s;
        read_schedule_text(c.text, s);
        const numbering_problem p = make_problem(s, {c.need});
        cap_graph graph;
        build_cap_graph(graph, p, c.cap);
        set_walk walk;
        start_walk(walk, p, graph, c.need, graph.all.data(), 0, nullptr);
        std::vector<std::vector<int>> walked;
        while (next_set(walk)) {
            walked.push_back(walk.chosen);
            EXPECT_EQ(walk.rounds.back(), latest_round(s, walk.chosen));
        }
        std::vector<std::vector<int>> expected;
        const int n = s.npairs;
        for (unsigned mask = 0; mask < (1u << n); ++mask) {
            std::vector<int> numbers, per_group(p.groups.size(), 0);
            for (int k = 1; k <= n; ++k)
                if (mask & (1u << (k - 1))) {
                    numbers.push_back(k);
                    ++per_group[static_cast<std::size_t>(p.group_of[static_cast<std::size_t>(k)])];
                }
            if (per_group == c.need && latest_round(s, numbers) <= c.cap)
                expected.push_back(numbers);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(walked, expected);  // ascending, each set once
        EXPECT_FALSE(expected.empty());
    }
}

TEST(SetWalk, WalksTheFewSetsOfALopsidedCountryInFewSteps)
{
    // Of two groups of 100, 26 pairs in one group and 19 in the other fit under
    // round 44 only as two blocks of consecutive numbers, one for each place of
    // the blocks. The stationary numbers all meet after every cap, so the walk
    // must see, while it takes them, that the moving numbers beside them run out.
    schedule s;
    read_schedule_text(two_group_text(100), s);
    for (const std::vector<int>& need : {std::vector<int>{26, 19}, {19, 26}}) {
        const numbering_problem p = make_problem(s, {need});
        cap_graph graph;
        build_cap_graph(graph, p, 44);
        set_walk walk;
        start_walk(walk, p, graph, need, graph.all.data(), 0, nullptr);
        walk.most_steps = 200000;
        int sets = 0;
        while (next_set(walk))
            ++sets;
        EXPECT_FALSE(walk.gave_up) << need[0];
        EXPECT_EQ(sets, 100) << need[0];
    }
}
