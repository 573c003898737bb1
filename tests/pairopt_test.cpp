#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cap_heuristic.h"
#include "cap_search.h"
#include "cover_lp.h"
#include "fatal_matcher.h"
#include "fields.h"
#include "local_search.h"
#include "problem.h"
#include "sets.h"
#include "solver.h"
#include "symmetry.h"

namespace {

// The score of every numbering, by enumerating each: in each group every
// arrangement of its countries' pairs (one-pair countries alike) on its numbers.
template <typename Visit>
void score_every_numbering(const numbering_problem& p, Visit visit)
{
    std::vector<std::vector<int>> labels(p.groups.size());
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        labels[g].assign(static_cast<std::size_t>(p.singles[g]), single_owner);
        for (std::size_t c = 0; c < p.countries.size(); ++c)
            labels[g].insert(labels[g].end(), static_cast<std::size_t>(p.countries[c][g]),
                             static_cast<int>(c));
        std::sort(labels[g].begin(), labels[g].end());
    }
    owner_table owner(static_cast<std::size_t>(p.npairs) + 1, single_owner);
    auto arrange = [&](auto& self, std::size_t g) -> void {
        if (g == p.groups.size()) {
            visit(numbering_score(p, owner));
            return;
        }
        do {
            std::copy(labels[g].begin(), labels[g].end(), owner.begin() + p.groups[g].first);
            self(self, g + 1);
        } while (std::next_permutation(labels[g].begin(), labels[g].end()));
    };
    arrange(arrange, 0);
}

score best_by_enumeration(const numbering_problem& p)
{
    score best{1 << 30, 0};
    score_every_numbering(p, [&](score s) {
        if (score_beats(s, best))
            best = s;
    });
    return best;
}

std::string score_text(score s)
{
    return std::to_string(s.round) + "/" + std::to_string(s.sum);
}

// The report lines of a search that ran to the end: the lower bound, every better
// score in falling order, and the optimum.
void check_report(const std::string& kept, score bound, score best)
{
    std::istringstream lines(kept);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("Lower bound ", 0), 0u) << line;
    std::vector<std::string> scores;
    std::string last;
    while (std::getline(lines, line))
        last = line;
    EXPECT_EQ(last, "Optimal score " + score_text(best) + ", proven in 0.00 seconds");
    EXPECT_EQ(bound, best);
}

struct small_field {
    std::string schedule_text;
    std::vector<int> groups;
};

// Schedules of at most ten pairs: round robins, two groups with a moving group,
// and meetings drawn at random over one to three groups.
small_field draw_field(std::mt19937& rng, int kind)
{
    switch (kind % 5) {
    case 0: {
        const int pairs = 4 + 2 * static_cast<int>(rng() % 4);
        return {round_robin_text(pairs), {pairs}};
    }
    case 1: {
        const int n = 4 + static_cast<int>(rng() % 2);
        return {two_group_text(n), {n, n}};
    }
    case 2: {
        std::vector<int> groups{3 + static_cast<int>(rng() % 3), 3 + static_cast<int>(rng() % 3)};
        return {random_schedule_text(groups, 6, 4, rng), groups};
    }
    case 3: {
        std::vector<int> groups{2 + static_cast<int>(rng() % 3), 3, 2};
        return {random_schedule_text(groups, 5, 5, rng), groups};
    }
    default: {
        std::vector<int> groups{6 + static_cast<int>(rng() % 5)};
        return {random_schedule_text(groups, 8, 3, rng), groups};
    }
    }
}

std::vector<int> draw_country_sizes(std::mt19937& rng, int npairs)
{
    std::vector<int> sizes;
    int left = npairs;
    while (left > 1) {
        const int size = 2 + static_cast<int>(rng() % 4);
        if (size > left || rng() % 5 == 0)
            break;
        sizes.push_back(size);
        left -= size;
    }
    // A few one-pair countries, and sometimes none left over at all.
    while (left > 0 && rng() % 2 == 0) {
        sizes.push_back(1);
        --left;
    }
    return sizes;
}

// The small field of a seed: its schedule, read into s, and its countries.
numbering_problem draw_problem(unsigned seed, schedule& s)
{
    std::mt19937 rng(seed);
    const small_field f = draw_field(rng, static_cast<int>(seed));
    read_schedule_text(f.schedule_text, s);
    return make_problem(s, random_countries(f.groups, draw_country_sizes(rng, s.npairs), rng));
}

void check_small_fields(const search_limits& limits, unsigned seed_base)
{
    for (unsigned seed = seed_base; seed < seed_base + 60; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        owner_table start = fill_in_order(p);
        search_clock clock = fake_clock(1e9, 0);
        if (seed % 2 == 0)
            improve_by_swaps(p, start, clock);
        report_stream report;
        const solver_result result = solve_numbering(p, start, clock, report, limits);
        ASSERT_TRUE(result.optimal);
        ASSERT_TRUE(valid_numbering(p, result.best));
        EXPECT_EQ(numbering_score(p, result.best), result.best_score);
        EXPECT_EQ(result.best_score, best_by_enumeration(p));
        check_report(report.kept, result.bound, result.best_score);
    }
}

numbering_problem problem_of(const schedule& s, const std::vector<std::vector<int>>& countries)
{
    return make_problem(s, countries);
}

}  // namespace

TEST(PairoptSearch, FindsTheBestScoreOfEveryNumberingOnSmallFields)
{
    check_small_fields(search_limits{}, 0);
}

TEST(PairoptSearch, FindsItAlsoWhenNoSetsAreHeldInAdvance)
{
    // No room for the sets of any class: every country is placed by the walk
    // over the free numbers.
    check_small_fields(search_limits{.class_sets = 0, .apart_class_sets = 0, .total_sets = 0},
                       1000);
    // Room for a few sets only: some classes are held, others walked.
    check_small_fields(search_limits{.class_sets = 8, .apart_class_sets = 8, .total_sets = 12},
                       2000);
}

TEST(PairoptSearch, KnownSmallScores)
{
    // One group of four, a round robin of three rounds.
    schedule s;
    read_schedule_text(round_robin_text(4), s);
    struct {
        std::vector<std::vector<int>> countries;
        score best;
    } cases[] = {
        {{{2}, {2}}, {1, 2}},
        {{{4}}, {3, 9}},
        {{{1}, {1}, {1}, {1}}, {0, 0}},
    };
    for (const auto& c : cases) {
        const numbering_problem p = problem_of(s, c.countries);
        search_clock clock = fake_clock(1e9, 0);
        report_stream report;
        const solver_result result = solve_numbering(p, fill_in_order(p), clock, report);
        EXPECT_TRUE(result.optimal);
        EXPECT_EQ(result.best_score, c.best);
    }
}

TEST(PairoptSearch, ReportsTheBoundEveryBetterScoreAndTheOptimum)
{
    // Ten pairs in a round robin, three countries of three: alone, each country
    // can keep its pairs apart after round 3, but not all three at once.
    schedule s;
    read_schedule_text(round_robin_text(10), s);
    const numbering_problem p = problem_of(s, {{3}, {3}, {3}});
    search_clock clock = fake_clock(1e9, 0);
    report_stream report;
    const solver_result result = solve_numbering(p, fill_in_order(p), clock, report);
    EXPECT_EQ(report.kept, "Lower bound 3/27\n"
                           "Score 9/194 after 0.00 seconds\n"
                           "Score 5/59 after 0.00 seconds\n"
                           "Optimal score 5/59, proven in 0.00 seconds\n");
    EXPECT_EQ(best_by_enumeration(p), (score{5, 59}));
}

TEST(PairoptSearch, EndsAtTheTimeLimitWithAValidNumberingAndABound)
{
    schedule s;
    read_schedule_text(round_robin_text(20), s);
    const numbering_problem p = problem_of(s, {{5}, {5}, {5}, {5}});
    // Every reading of the fake clock takes a second, so the limit comes after a
    // few readings, long before the proof.
    search_clock clock = fake_clock(6, 1);
    report_stream report;
    const owner_table start = fill_in_order(p);
    const solver_result result = solve_numbering(p, start, clock, report);
    EXPECT_FALSE(result.optimal);
    EXPECT_TRUE(valid_numbering(p, result.best));
    EXPECT_EQ(numbering_score(p, result.best), result.best_score);
    EXPECT_FALSE(score_beats(numbering_score(p, start), result.best_score));
    EXPECT_TRUE(score_beats(result.bound, result.best_score));
    const std::string last = "Time limit reached: best score " + score_text(result.best_score) +
                             ", lower bound " + score_text(result.bound) + "\n";
    EXPECT_TRUE(report.kept.ends_with(last)) << report.kept;
}

TEST(PairoptCapSearch, FindsTheLeastSumWithinEveryCapAndNeverBoundsAboveIt)
{
    // At every cap, against the least sum of the numberings within the cap, all
    // enumerated: the priced bound, with the upper sum that the solver gives
    // before any numbering is known and with the one just below the least; and
    // the search under the cap from no numbering at all, which must find it.
    for (unsigned seed = 0; seed < 600; ++seed) {
        schedule s;
        const numbering_problem p = draw_problem(seed, s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<int> rounds = meeting_rounds(p);
        std::vector<std::int64_t> least(rounds.size(), no_sum);
        score_every_numbering(p, [&](score score) {
            for (std::size_t r = 0; r < rounds.size(); ++r)
                if (score.round <= rounds[r])
                    least[r] = std::min(least[r], score.sum);
        });
        search_clock clock = fake_clock(1e9, 0);
        const std::vector<int> least_round = least_rounds(p, rounds, clock);
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            SCOPED_TRACE("cap " + std::to_string(rounds[r]));
            const auto most = static_cast<std::int64_t>(p.countries.size()) * rounds[r] * rounds[r];
            cap_search search;
            if (!prepare_cap(search, p, rounds[r], least_round, {}, clock)) {
                EXPECT_EQ(least[r], no_sum);
                continue;
            }
            search.best_sum = most + 1;
            set_prices(search, most, 100000000);
            if (least[r] != no_sum) {
                EXPECT_LE(sum_bound(search), least[r]);
            }
            run_cap_search(search);
            EXPECT_EQ(search.found, least[r] != no_sum);
            if (search.found) {
                EXPECT_EQ(search.best_sum, least[r]);
                EXPECT_EQ(numbering_score(p, search.best).sum, least[r]);
                EXPECT_TRUE(valid_numbering(p, search.best));
            }
            if (least[r] != no_sum && least[r] > 0) {
                cap_search tight;
                prepare_cap(tight, p, rounds[r], least_round, {}, clock);
                set_prices(tight, least[r] - 1, 100000000);
                EXPECT_LE(sum_bound(tight), least[r]);
            }
        }
    }
}

TEST(PairoptBound, ReachesTheOptimumOfTheLinearProgram)
{
    // Round robins whose program of dealing the numbers out as sets has a
    // fractional optimum below the best sum, or a whole one equal to it; the
    // optima were computed apart by another solver.
    struct {
        int pairs;
        int cap;
        std::vector<std::vector<int>> countries;
        std::int64_t optimum;
    } cases[] = {
        {10, 5, {{3}, {3}, {3}}, 50},             // the best numbering: 59
        {12, 6, {{3}, {3}, {3}, {3}}, 95},        //
        {14, 9, {{4}, {4}, {4}, {1}, {1}}, 131},  // two one-pair countries
        {20, 13, {{5}, {5}, {5}, {5}}, 580},      // the best numbering: 580
    };
    for (const auto& c : cases) {
        schedule s;
        read_schedule_text(round_robin_text(c.pairs), s);
        const numbering_problem p = problem_of(s, c.countries);
        search_clock clock = fake_clock(1e9, 0);
        const std::vector<int> least_round = least_rounds(p, meeting_rounds(p), clock);
        cap_search search;
        ASSERT_TRUE(prepare_cap(search, p, c.cap, least_round, {}, clock));
        set_prices(search, 1000000, 100000000);
        EXPECT_EQ(sum_bound(search), c.optimum) << c.pairs << " pairs";
        EXPECT_TRUE(search.prices_exact);
    }
}

TEST(PairoptCoverProgram, SolvesFractionalAndInfeasiblePrograms)
{
    // Three rows, each pair of them a column of cost 2: every column at one half.
    cover_lp lp;
    start_cover_lp(lp, {1, 1, 1}, 100);
    for (std::vector<int> rows : {std::vector<int>{0, 1}, {1, 2}, {0, 2}})
        add_column(lp, rows.data(), 2, 2);
    ASSERT_TRUE(solve_cover_lp(lp, 100));
    EXPECT_NEAR(objective(lp), 3, 1e-9);
    EXPECT_NEAR(artificial_level(lp), 0, 1e-9);
    for (double d : lp.dual)
        EXPECT_NEAR(d, 1, 1e-9);
    // Two countries wanted, one set that covers both rows: only an artificial
    // column can make up the second country, whatever it costs.
    cover_lp short_of_sets;
    start_cover_lp(short_of_sets, {1, 1, 2}, 1000);
    const int rows[] = {0, 1, 2};
    add_column(short_of_sets, rows, 3, 5);
    ASSERT_TRUE(solve_cover_lp(short_of_sets, 100));
    EXPECT_GT(artificial_level(short_of_sets), 0.5);
    set_artificial_cost(short_of_sets, 1e6);
    ASSERT_TRUE(solve_cover_lp(short_of_sets, 100));
    EXPECT_GT(objective(short_of_sets), 1e6);
}

TEST(PairoptSets, WalksExactlyTheSetsWithinTheCap)
{
    // Every set of the walk, against every choice of numbers with the right count
    // per group whose meetings all lie within the cap.
    struct {
        std::string text;
        std::vector<int> need;
        int cap;
    } cases[] = {
        {round_robin_text(8), {3}, 3},
        {round_robin_text(8), {4}, 5},
        {two_group_text(5), {2, 2}, 3},
        {two_group_text(4), {1, 2}, 2},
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

TEST(PairoptSymmetry, UsesTheMoveOfEveryPairOneTableOnOnlyWhereItKeepsTheRounds)
{
    for (int n : {4, 5, 6, 7}) {
        schedule s;
        read_schedule_text(two_group_text(n), s);
        EXPECT_TRUE(rotation_keeps_meetings(make_problem(s, {}))) << n;
    }
    // A round robin rotates its rounds, and a two-group schedule with one
    // meeting moved to another round is no longer symmetric.
    schedule rr;
    read_schedule_text(round_robin_text(8), rr);
    EXPECT_FALSE(rotation_keeps_meetings(make_problem(rr, {})));
    schedule moved;
    std::string text = two_group_text(4);
    text.replace(text.find("1 5 2 6"), 7, "1 5 2 7");  // round 1, table 2: 2 meets 7 twice
    read_schedule_text(text, moved);
    EXPECT_FALSE(rotation_keeps_meetings(make_problem(moved, {})));
}

TEST(PairoptLocalSearch, EndsWhereNoSwapWithinAGroupLowersTheScore)
{
    for (unsigned seed = 0; seed < 20; ++seed) {
        std::mt19937 rng(seed);
        schedule s;
        const bool two = seed % 2 == 0;
        read_schedule_text(two ? two_group_text(8) : round_robin_text(16), s);
        const std::vector<int> groups = two ? std::vector<int>{8, 8} : std::vector<int>{16};
        const numbering_problem p = make_problem(s, random_countries(groups, {4, 3, 3, 2}, rng));
        owner_table owner = fill_in_order(p);
        const score start = numbering_score(p, owner);
        search_clock clock = fake_clock(1e9, 0);
        const score reached = improve_by_swaps(p, owner, clock);
        ASSERT_TRUE(valid_numbering(p, owner));
        EXPECT_EQ(reached, numbering_score(p, owner));
        EXPECT_FALSE(score_beats(start, reached));
        for (int a = 1; a <= p.npairs; ++a)
            for (int b = a + 1; b <= p.npairs; ++b) {
                if (p.group_of[static_cast<std::size_t>(a)] !=
                    p.group_of[static_cast<std::size_t>(b)])
                    continue;
                std::swap(owner[static_cast<std::size_t>(a)], owner[static_cast<std::size_t>(b)]);
                EXPECT_FALSE(score_beats(numbering_score(p, owner), reached)) << a << " " << b;
                std::swap(owner[static_cast<std::size_t>(a)], owner[static_cast<std::size_t>(b)]);
            }
    }
}

TEST(PairoptProblem, GroupsInterchangeableCountriesAndCountsOnePairCountries)
{
    schedule s;
    read_schedule_text(two_group_text(5), s);
    const numbering_problem p = make_problem(s, {{2, 1}, {1, 0}, {0, 2}, {2, 1}, {0, 1}});
    EXPECT_EQ(p.countries, (std::vector<std::vector<int>>{{2, 1}, {0, 2}, {2, 1}}));
    EXPECT_EQ(p.singles, (std::vector<int>{1, 1}));  // the one-pair countries take what is left
    ASSERT_EQ(p.classes.size(), 2u);
    EXPECT_EQ(p.classes[0].members, (std::vector<int>{0, 2}));  // largest first
    EXPECT_EQ(p.classes[1].members, (std::vector<int>{1}));
    EXPECT_TRUE(valid_numbering(p, fill_in_order(p)));
    EXPECT_FATAL(make_problem(s, {{4, 0}, {2, 0}}), "group 1 has more pairs than pair numbers");
}

TEST(PairoptCapHunt, FindsANumberingWithinAReachableCapAndNoneBelowTheBest)
{
    // Twenty pairs in a round robin, four countries of five: the best round is 13.
    schedule s;
    read_schedule_text(round_robin_text(20), s);
    const numbering_problem p = problem_of(s, {{5}, {5}, {5}, {5}});
    search_clock clock = fake_clock(1e9, 0);
    owner_table within = fill_in_order(p);
    ASSERT_TRUE(hunt_within_cap(p, within, 13, 2000000, 1, clock));
    EXPECT_TRUE(valid_numbering(p, within));
    EXPECT_EQ(numbering_score(p, within).round, 13);
    owner_table below = fill_in_order(p);
    EXPECT_FALSE(hunt_within_cap(p, below, 12, 200000, 1, clock));
    EXPECT_TRUE(valid_numbering(p, below));  // still a numbering, only not within the cap
}

TEST(PairoptLocalSearch, DealingTwoCountriesAnewFindsTheirBest)
{
    // With two countries and no one-pair country, dealing the two countries'
    // numbers out anew tries every numbering there is.
    for (unsigned seed = 0; seed < 12; ++seed) {
        std::mt19937 rng(seed);
        schedule s;
        const bool two = seed % 2 == 0;
        read_schedule_text(two ? two_group_text(5) : round_robin_text(10), s);
        const std::vector<int> groups = two ? std::vector<int>{5, 5} : std::vector<int>{10};
        const int first = 2 + static_cast<int>(rng() % 7);
        const numbering_problem p =
            make_problem(s, random_countries(groups, {first, 10 - first}, rng));
        owner_table owner = fill_in_order(p);
        search_clock clock = fake_clock(1e9, 0);
        const score reached = improve_by_pairs(p, owner, clock);
        ASSERT_TRUE(valid_numbering(p, owner));
        EXPECT_EQ(reached, numbering_score(p, owner));
        EXPECT_EQ(reached, best_by_enumeration(p)) << "seed " << seed;
    }
}
