// A country's set of numbers dealt to its parts (clubs within it): the cheapest
// deal, every part within the cap, against every way of dealing the numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pairopt/core/parts.h"
#include "tests/fields.h"

namespace {

// The cheapest deal by trying every label (a part, or none) for every number,
// a pinned number's label its part's.
std::int64_t every_deal(const numbering_problem& p, const std::vector<std::vector<int>>& parts,
                        const std::vector<int>& numbers)
{
    // An empty pin table means that no number is pinned, so it is tested before it is indexed. The
    // table is indexed by the pair number itself.
    const auto pinned_to = [&](int k) {
        return p.parts.pinned_part.empty() ? no_pin : p.parts.pinned_part[at(k)];
    };
    // One label more than there are parts: the last one, equal to parts.size(), leaves a number in
    // no part. Seven numbers and three parts give 4^7 = 16384 labelings, few enough to try them
    // all.
    const std::size_t labels = parts.size() + 1;
    // Stays at this value when no labeling passes, which the caller reads as no deal within the
    // cap.
    std::int64_t best = most_sum_value;
    std::vector<std::size_t> label(numbers.size(), 0);
    std::vector<std::vector<int>> held(parts.size());
    std::vector<std::vector<int>> count(parts.size());
    for (;;) {
        for (std::size_t j = 0; j < parts.size(); ++j) {
            held[j].clear();
            count[j].assign(p.groups.size(), 0);
        }
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (label[i] < parts.size()) {
                held[label[i]].push_back(numbers[i]);
                ++count[label[i]][at(p.group_of[at(numbers[i])])];
            }
        // A number labeled with no part is compared as alone_part, so a pin to none rules out
        // every label that gives it a part, while no_pin accepts any label.
        bool pins_held = true;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const int pin = pinned_to(numbers[i]);
            const int as = label[i] < parts.size() ? static_cast<int>(label[i]) : alone_part;
            pins_held = pins_held && (pin == no_pin || pin == as);
        }
        // The make-ups are compared part by part and group by group, so each part must hold
        // exactly its own count from every group. Numbers in no part are not counted here.
        if (pins_held && count == parts) {
            std::int64_t cost = 0;
            bool fits = true;
            // The cap binds each part by itself, not the whole set. Parts whose latest rounds are
            // 3 and 4 cost 9 + 16 = 25.
            for (const std::vector<int>& part : held) {
                const int latest = latest_round(*p.sched, part);
                fits = fits && latest <= p.parts.cap;
                cost += square(latest);
            }
            if (fits)
                best = std::min(best, cost);
        }
        // Counts the labels up like an odometer, first number fastest: with two parts, two numbers
        // go 0 0, 1 0, 2 0, 0 1 and so on. When the carry runs off the end, every labeling has
        // been tried.
        std::size_t i = 0;
        while (i < label.size() && ++label[i] == labels)
            label[i++] = 0;
        if (i == label.size())
            return best;
    }
}

// The parts may take fewer numbers than the country has: {7} with {2}, {2}, {2} leaves one number
// in no part, while {6} with {3}, {3} uses them all.
struct deal_case {
    std::string schedule;
    std::vector<int> country;             // pairs per group
    std::vector<std::vector<int>> parts;  // in part_order
};

// Draws random sets for every schedule and every cap, and holds set_cost and deal_to_parts against
// the enumeration in every_deal, which shares only latest_round and the problem's tables with
// them.
TEST(Parts, DealsASetAsCheaplyAsEveryDealWithinTheCap)
{
    const std::vector<deal_case> cases = {
        {round_robin_text(10), {7}, {{2}, {2}, {2}}},
        {round_robin_text(10), {7}, {{3}, {2}, {2}}},
        {round_robin_text(10), {7}, {{4}, {2}}},
        {round_robin_text(10), {6}, {{3}, {3}}},
        {two_group_text(5), {3, 3}, {{1, 1}, {1, 1}, {1, 1}}},
        {two_group_text(5), {4, 3}, {{2, 1}, {1, 1}}},
    };
    random_generator rng = seeded_generator(26);
    for (const deal_case& dc : cases) {
        schedule s;
        read_schedule_text(dc.schedule, s);
        numbering_problem p = make_problem(s, {dc.country});
        for (const int cap : meeting_rounds(p)) {
            for (int draw = 0; draw < 8; ++draw) {
                // Every other draw pins a number to a part, or to none.
                std::vector<int> pinned;
                if (draw % 2 == 1) {
                    pinned.assign(at(p.npairs) + 1, no_pin);
                    pinned[at(1 + draw_below(rng, p.npairs))] =
                        draw_below(rng, static_cast<int>(dc.parts.size()) + 1) - 1;
                }
                // The same problem is used for all caps and draws, so its parts are given again
                // each time with the current cap and pins; on even draws the pins are empty.
                give_parts(p, {dc.parts}, cap, pinned);
                // A set of the country's make-up, drawn from each group.
                std::vector<int> numbers;
                for (std::size_t g = 0; g < p.groups.size(); ++g) {
                    std::vector<int> group;
                    for (int k = p.groups[g].first; k <= p.groups[g].last; ++k)
                        group.push_back(k);
                    for (int n = 0; n < dc.country[g]; ++n) {
                        const auto i = static_cast<std::size_t>(
                            draw_below(rng, static_cast<int>(group.size())));
                        numbers.push_back(group[i]);
                        // A drawn number leaves the group, so the set holds no number twice.
                        group.erase(group.begin() + static_cast<std::ptrdiff_t>(i));
                    }
                }
                // The draws come in random order, and the binary search below needs them
                // ascending.
                std::sort(numbers.begin(), numbers.end());
                const std::string where = dc.schedule.substr(0, 12) + " cap " +
                                          std::to_string(cap) + " draw " + std::to_string(draw);
                const std::int64_t expected = every_deal(p, dc.parts, numbers);
                const int latest = latest_round(s, numbers);
                const std::int64_t cost = set_cost(p, 0, numbers.data(), numbers.size(), latest);
                const std::vector<std::vector<int>> dealt = deal_to_parts(p, 0, numbers);
                // No deal fits the cap and the pins: the cost must be the refusal value and the
                // deal empty, which leaves nothing further to compare.
                if (expected == most_sum_value) {
                    EXPECT_EQ(cost, refused_set) << where;
                    EXPECT_TRUE(dealt.empty()) << where;
                    continue;
                }
                // The whole set's latest round, squared, is weighted and the parts' cost added:
                // latest round 7 with a parts' cost of 25 gives 49 times the weight, plus 25.
                EXPECT_EQ(cost, square(latest) * p.parts.weight + expected) << where;
                // The deal itself: each part its make-up, from the set, at that cost.
                ASSERT_EQ(dealt.size(), dc.parts.size()) << where;
                std::int64_t sum = 0;
                for (std::size_t j = 0; j < dealt.size(); ++j) {
                    std::vector<int> count(p.groups.size(), 0);
                    for (int k : dealt[j]) {
                        EXPECT_TRUE(std::binary_search(numbers.begin(), numbers.end(), k));
                        ++count[at(p.group_of[at(k)])];
                    }
                    EXPECT_EQ(count, dc.parts[j]) << where;
                    // The cost is worked out again from the dealt numbers, so a valid deal that is
                    // not the cheapest also fails.
                    sum += square(latest_round(s, dealt[j]));
                }
                EXPECT_EQ(sum, expected) << where;
            }
        }
    }
}

// Countries of one make-up are one class only when their parts are the same.
TEST(Parts, CountriesWithOtherPartsAreClassesApart)
{
    schedule s;
    read_schedule_text(round_robin_text(12), s);
    numbering_problem p = make_problem(s, {{4}, {4}, {4}});
    // Without parts the three countries differ in nothing, so they start as one class.
    ASSERT_EQ(p.classes.size(), 1U);
    // Giving the parts has to split the classes anew: countries 0 and 2 both have two parts of
    // two, country 1 a single part of four.
    give_parts(p, {{{2}, {2}}, {{4}}, {{2}, {2}}}, 5);
    ASSERT_EQ(p.classes.size(), 2U);
    EXPECT_EQ(p.classes[0].members, (std::vector<int>{0, 2}));
    EXPECT_EQ(p.classes[1].members, (std::vector<int>{1}));
}

}  // namespace
