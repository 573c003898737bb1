// The cap graph: which pair numbers may share a country under a round cap.
#include <gtest/gtest.h>

#include <vector>

#include "pairopt/core/cap_graph.h"
#include "tests/pairopt_fields.h"

namespace {

// The numbers joined to k.
std::vector<int> joined(const cap_graph& graph, int npairs, int k)
{
    std::vector<int> out;
    for (int x = 1; x <= npairs; ++x)
        if (has_bit(neighbours(graph, k), x))
            out.push_back(x);
    return out;
}

}  // namespace

TEST(CapGraph, JoinsTheNumbersThatMeetByTheCapOrNever)
{
    // In the round robin of n pairs, pair n meets pair x in round x; of two
    // groups, the pairs of one group never meet one another, and each meets all
    // but one pair of the other group.
    schedule rr;
    read_schedule_text(round_robin_text(8), rr);
    const numbering_problem p = problem_of(rr, {{2}});
    schedule two;
    read_schedule_text(two_group_text(4), two);
    const numbering_problem q = problem_of(two, {{1, 1}});
    struct {
        const numbering_problem& problem;
        int cap, number;
        std::vector<int> joined;
    } cases[] = {
        {p, 0, 8, {}},
        {p, 3, 8, {1, 2, 3}},
        {p, 7, 8, {1, 2, 3, 4, 5, 6, 7}},
        {p, 7, 1, {2, 3, 4, 5, 6, 7, 8}},
        {q, 0, 1, {2, 3, 4, 7}},
        {q, 4, 1, {2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        cap_graph graph;
        build_cap_graph(graph, c.problem, c.cap);
        EXPECT_EQ(joined(graph, c.problem.npairs, c.number), c.joined)
            << c.problem.npairs << " pairs, cap " << c.cap << ", number " << c.number;
    }
}

TEST(CapGraph, JoinsTwoNumbersExactlyWhenTheyMayShareACountry)
{
    for (unsigned seed = 0; seed < 100; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        for (const int cap : meeting_rounds(p)) {
            cap_graph graph;
            build_cap_graph(graph, p, cap);
            ASSERT_EQ(graph.words, words_for(p.npairs));
            for (int a = 1; a <= p.npairs; ++a) {
                EXPECT_TRUE(has_bit(graph.all.data(), a));
                for (int b = 1; b <= p.npairs; ++b)
                    EXPECT_EQ(has_bit(neighbours(graph, a), b),
                              a != b && latest_round(s, {a, b}) <= cap)
                        << "seed " << seed << ", cap " << cap << ": " << a << " and " << b;
            }
        }
    }
}
