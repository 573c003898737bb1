// Whether a country alone has a set of numbers under a cap, against the walk of
// every set.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pairopt/bounds/class_alone.h"
#include "pairopt/cap/set_walk.h"
#include "pairopt/core/rotation.h"
#include "tests/pairopt_fields.h"

namespace {

// Whether the walk over every set finds one.
bool walk_finds(const numbering_problem& p, const cap_graph& graph, const std::vector<int>& need)
{
    set_walk walk;
    start_walk(walk, p, graph, need, graph.all.data(), 0, nullptr);
    return next_set(walk);
}

// The numbers per group of a set.
std::vector<int> per_group(const numbering_problem& p, const std::vector<int>& numbers)
{
    std::vector<int> count(p.groups.size(), 0);
    for (const int k : numbers)
        ++count[at(p.group_of[at(k)])];
    return count;
}

// Every cap of every class of the problem decided as the walk decides it, with
// the rotation and without; a set found has the class's make-up and lies within
// the cap. The answers that held a set, and those that held none.
std::pair<int, int> check_every_cap(const numbering_problem& p, const std::string& field)
{
    const bool rotation = rotation_keeps_meetings(p);
    int with_set = 0, without = 0;
    for (const int cap : meeting_rounds(p)) {
        cap_graph graph;
        build_cap_graph(graph, p, cap);
        for (const country_class& k : p.classes) {
            const bool expected = walk_finds(p, graph, k.need);
            ++(expected ? with_set : without);
            for (const bool turn : {rotation, false}) {
                lone_search search;
                const int answer = lone_set(search, p, graph, k.need, turn);
                EXPECT_EQ(answer, expected ? 1 : 0) << field << ", cap " << cap;
                if (answer != 1)
                    continue;
                EXPECT_EQ(per_group(p, search.found), k.need) << field << ", cap " << cap;
                EXPECT_LE(latest_round(*p.sched, search.found), cap) << field << ", cap " << cap;
            }
        }
    }
    return {with_set, without};
}

}  // namespace

TEST(ClassAlone, DecidesEveryCapAsTheWalkOfEverySetDoes)
{
    int with_set = 0, without = 0;
    for (unsigned seed = 0; seed < 300; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        const auto [yes, no] = check_every_cap(p, "seed " + std::to_string(seed));
        with_set += yes;
        without += no;
    }
    // Lopsided countries of two groups, where one never-meeting difference can
    // help, and large ones of a round robin.
    struct {
        std::string text;
        std::vector<std::vector<int>> countries;
    } fields[] = {
        {two_group_text(8), {{5, 2}, {1, 6}, {4, 4}}},
        {two_group_text(9), {{6, 3}, {2, 2}, {1, 7}}},
        {two_group_text(10), {{7, 2}, {2, 2}, {3, 5}}},
        {two_group_text(12), {{8, 3}, {6, 6}, {7, 5}}},
        {round_robin_text(14), {{6}, {5}, {3}}},
        {round_robin_text(20), {{7}, {8}}},
    };
    for (const auto& f : fields) {
        schedule s;
        read_schedule_text(f.text, s);
        for (const std::vector<int>& country : f.countries) {
            const auto [yes, no] =
                check_every_cap(problem_of(s, {country}), "field of " + std::to_string(s.npairs));
            with_set += yes;
            without += no;
        }
    }
    // Meetings drawn at random over three groups, some pairs meeting twice.
    random_generator rng = seeded_generator(7);
    for (int i = 0; i < 40; ++i) {
        schedule s;
        read_schedule_text(random_schedule_text({7, 7, 6}, 12, 7, rng), s);
        for (const std::vector<int>& country : {std::vector<int>{3, 2, 2}, {4, 1, 3}, {1, 5, 0}}) {
            const auto [yes, no] = check_every_cap(problem_of(s, {country}), "random field");
            with_set += yes;
            without += no;
        }
    }
    // Both answers come often.
    EXPECT_GT(with_set, 2000);
    EXPECT_GT(without, 1000);
}
