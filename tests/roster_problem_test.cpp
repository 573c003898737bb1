// Between the roster and the exact search: the countries as pairs per group, and
// numberings from pairs on numbers to countries on numbers and back.
#include "pairopt/roster_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/numbering_fields.h"
#include "tests/schedule_texts.h"

namespace {

// The problem's countries by the roster's names.
std::map<std::string, std::vector<int>> countries_by_name(const roster_problem& rp)
{
    std::map<std::string, std::vector<int>> named;
    for (std::size_t c = 0; c < rp.countries.size(); ++c)
        named[rp.countries[c]->name] = rp.problem.countries[c];
    return named;
}

// Per country and group, the pairs in the order of the numbers they hold; the
// one-pair countries of a group as one.
std::map<std::pair<const country*, int>, std::vector<const pair*>>
pairs_in_number_order(const roster& r)
{
    std::map<std::pair<const country*, int>, std::vector<const pair*>> order;
    for (int k = 1; k <= r.totalpairs; ++k) {
        const pair* q = r.bestnumbering[at(k)];
        order[{q->country->npairs >= 2 ? q->country : nullptr, q->first}].push_back(q);
    }
    return order;
}

// A numbering of the field in the roster's best numbering, from one try of pairseat.
void number_once(field& f, std::uint64_t seed)
{
    numbering_state t;
    start_numbering(t, f.sched, f.pairs, seed);
    numbering_try(t, no_limit);
    save_numbering(f.pairs);
}

}  // namespace

TEST(RosterProblem, CountsEveryCountrysPairsInEachGroupAndLeavesOnePairCountriesOver)
{
    // Two groups of four: Land 0 holds two pairs in the first group and one in the
    // second, Land 1 the other way round; Lands 2 and 3 have one pair each.
    auto f = read_field(two_group_text(4) + roster_lines({0, 1, 0, 2, 0, 1, 1, 3}));
    roster_problem rp;
    make_roster_problem(rp, f->sched, f->pairs);
    EXPECT_EQ(countries_by_name(rp),
              (std::map<std::string, std::vector<int>>{{"Land 0", {2, 1}}, {"Land 1", {1, 2}}}));
    EXPECT_EQ(rp.problem.singles, (std::vector<int>{1, 1}));
}

TEST(RosterProblem, SavesEveryNumberingWithEachCountrysPairsInTheirOrder)
{
    random_generator g = seeded_generator(5);
    for (int field_number = 0; field_number < 20; ++field_number) {
        SCOPED_TRACE("field " + std::to_string(field_number));
        const int half = 3 + field_number % 6;
        auto f =
            read_field((field_number % 2 == 0 ? round_robin_text(2 * half) : two_group_text(half)) +
                       roster_lines(random_countries(2 * half, g)));
        roster& r = f->pairs;
        number_once(*f, static_cast<std::uint64_t>(field_number));
        roster_problem rp;
        make_roster_problem(rp, f->sched, r);

        // Owners turned round within every group: each number gets a pair of its
        // new owner, and a country's pairs in a group (the one-pair countries'
        // alike) keep their order.
        const auto order = pairs_in_number_order(r);
        owner_table turned = owners_of_best(rp, r);
        for (const group_range& range : rp.problem.groups)
            std::reverse(turned.begin() + range.first, turned.begin() + range.last + 1);
        save_owners(rp, r, turned);
        expect_complete_numbering(*f, r.bestnumbering);
        EXPECT_EQ(owners_of_best(rp, r), turned);
        EXPECT_EQ(pairs_in_number_order(r), order);
    }
}
