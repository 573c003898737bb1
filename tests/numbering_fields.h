// Fields for the tests of the numbering search: a schedule and a roster read from
// text, generated rosters, and the score of a numbering worked out again from the
// schedule alone, pair by pair.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pairseat/numbering.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"
#include "tests/random_draws.h"
#include "tests/rescore.h"

struct field {
    schedule sched;
    roster pairs;
};

inline std::unique_ptr<field> read_field(const std::string& text)
{
    auto f = std::make_unique<field>();
    input in = input_from_text(text);
    read_schedule(in, f->sched);
    read_roster(in, f->sched.info.groupsize, f->pairs);
    return f;
}

// One roster line per entry, the entry naming the pair's country.
inline std::string roster_lines(const std::vector<int>& country_of)
{
    std::string text;
    for (std::size_t i = 0; i < country_of.size(); ++i)
        text += "North " + std::to_string(i) + ",South " + std::to_string(i) + "," +
                std::to_string(100 + i) + ",Land " + std::to_string(country_of[i]) + "\n";
    return text;
}

// Countries for `pairs` lines: a few large ones, some small, some of one pair.
inline std::vector<int> random_countries(int pairs, random_generator& g)
{
    const int countries = random_below(g, pairs) / 2 + 1;
    std::vector<int> country_of;
    for (int i = 0; i < pairs; ++i) {
        // Squaring a uniform draw favours the low country numbers.
        const std::int64_t u = random_below(g, countries);
        country_of.push_back(static_cast<int>(u * u / countries));
    }
    return country_of;
}

// The score of a numbering (entries 1..n), from play_in_round over every two
// compatriots.
inline score recomputed_score(const field& f, const std::vector<pair*>& numbering)
{
    return recomputed_score(f.sched, f.pairs, numbering);
}

// Every pair exactly once, each on a number of its own group's range.
inline void expect_complete_numbering(const field& f, const std::vector<pair*>& numbering)
{
    std::set<const pair*> seen;
    for (int k = 1; k <= f.pairs.totalpairs; ++k) {
        const pair* p = numbering[static_cast<std::size_t>(k)];
        ASSERT_NE(p, nullptr) << "pair number " << k << " is free";
        EXPECT_TRUE(seen.insert(p).second) << p->name1 << " holds two numbers";
        EXPECT_GE(k, p->first) << p->name1;
        EXPECT_LE(k, p->last) << p->name1;
    }
    EXPECT_EQ(seen.size(), f.pairs.pairs.size());
}
