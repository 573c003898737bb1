// Between the roster and the exact search: the countries as pairs per group, and
// numberings from pairs on numbers to countries on numbers and back.
#include "pairopt/roster_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/fatal_matcher.h"
#include "tests/numbering_fields.h"
#include "tests/schedule_texts.h"

namespace {

// The problem's countries by the roster's names.
std::map<std::string, std::vector<int>> countries_by_name(const roster_problem& rp)
{
    std::map<std::string, std::vector<int>> named;
    for (const auto& [q, c] : rp.owner)
        named[q->country->name] = rp.problem.countries[static_cast<std::size_t>(c)];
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

namespace {

// Two groups of four. NOR's pair in group 1 sits out, so NOR holds one number
// there and two in group 2; SWE holds one in each; DEN and the second bye are
// alone. Pins: SWE's pair of group 1 on 2, a NOR pair on 8, the second bye on 5.
const std::string tagged_roster = "A1,a,1,NOR\n"
                                  "A2,a,2,NOR,bye=yes\n"
                                  "A3,a,3,SWE,number=2,club=X\n"
                                  "A4,a,4,DEN\n"
                                  "B1,b,5,NOR\n"
                                  "B2,b,6,NOR,number=8\n"
                                  "B3,b,7,BYE,bye=yes,number=5\n"
                                  "B4,b,8,SWE\n";

const pair* named(const roster& r, const std::string& name1)
{
    for (const pair& q : r.pairs)
        if (q.name1 == name1)
            return &q;
    return nullptr;
}

}  // namespace

TEST(RosterProblem, LeavesByesOutOfTheirCountriesAndPinsTheOwnersOfTaggedNumbers)
{
    auto f = read_field(two_group_text(4) + tagged_roster);
    roster_problem rp;
    make_roster_problem(rp, f->sched, f->pairs);
    EXPECT_EQ(countries_by_name(rp),
              (std::map<std::string, std::vector<int>>{{"NOR", {1, 2}}, {"SWE", {1, 1}}}));
    EXPECT_EQ(rp.problem.singles, (std::vector<int>{2, 1}));
    EXPECT_EQ(rp.byes, (std::vector<const pair*>{named(f->pairs, "A2"), named(f->pairs, "B3")}));
    const int nor = 0, swe = 1;
    EXPECT_EQ(rp.problem.fixed.pinned, (std::vector<int>{no_pin, no_pin, swe, no_pin, no_pin,
                                                         single_owner, no_pin, no_pin, nor}));
    EXPECT_EQ(read_roster_fixes(f->pairs).warnings,
              (std::vector<std::string>{
                  "unknown tag \"club\", kept as it stands: A3,a,3,SWE,number=2,club=X"}));

    // Without tags nothing is fixed.
    auto plain = read_field(two_group_text(4) + roster_lines({0, 0, 1, 2, 0, 0, 3, 1}));
    make_roster_problem(rp, plain->sched, plain->pairs);
    EXPECT_TRUE(rp.problem.fixed.pinned.empty());
    EXPECT_TRUE(rp.byes.empty());
}

TEST(RosterProblem, PutsAPinnedPairOnItsNumberWheneverTheTableGivesItToItsOwner)
{
    auto f = read_field(two_group_text(4) + tagged_roster);
    roster& r = f->pairs;
    number_once(*f, 1);
    roster_problem rp;
    make_roster_problem(rp, f->sched, r);
    const int nor = 0, swe = 1, one = single_owner;
    const owner_table agrees{one, nor, swe, one, one, one, nor, swe, nor};
    save_owners(rp, r, agrees);
    expect_complete_numbering(*f, r.bestnumbering);
    EXPECT_EQ(owners_of_best(rp, r), agrees);
    EXPECT_EQ(r.bestnumbering[2], named(r, "A3"));
    EXPECT_EQ(r.bestnumbering[5], named(r, "B3"));
    EXPECT_EQ(r.bestnumbering[8], named(r, "B2"));

    // A table that gives the numbers to other owners still places every pair.
    const owner_table differs{one, swe, one, nor, one, nor, one, nor, swe};
    save_owners(rp, r, differs);
    expect_complete_numbering(*f, r.bestnumbering);
    EXPECT_EQ(owners_of_best(rp, r), differs);
}

TEST(RosterProblem, RefusesAPinOutsideItsGroupOrOnAnotherPinsNumberNamingTheLine)
{
    const std::string plain = "A,a,1,X\n";
    struct {
        std::string roster, message;
    } cases[] = {
        {plain + plain + plain + plain + "B,b,5,X,number=2\n" + plain + plain + plain,
         "Pair 1 asks for number=2, outside its group's pair numbers 5 to 8: B,b,5,X,number=2"},
        {"A,a,1,X,number=0\n" + plain + plain + plain + plain + plain + plain + plain,
         "Pair 1 asks for number=0, outside its group's pair numbers 1 to 4: A,a,1,X,number=0"},
        {plain + plain + plain + plain + plain + "B,b,6,Y,number=7\n" + plain +
             "C,c,8,Z,number=7\n",
         "Pair 4 asks for number=7, which pair 2 asks for too: C,c,8,Z,number=7"},
        {plain + plain + "A,a,3,X,bye\n" + plain + plain + plain + plain + plain,
         "Pair 3 bad tag \"bye\" (a tag is key=value): A,a,3,X,bye"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto f = read_field(two_group_text(4) + c.roster);
        EXPECT_FATAL(read_roster_fixes(f->pairs), c.message);
    }
}
