// Generated fields for the tests and the benchmark of the exact numbering search:
// schedules (the generators' round robin and two groups, from schedule_texts.h, or
// meetings drawn at random) and rosters of countries spread over the groups.
// The draws come from tests/random_draws.h.
#pragma once

#include <string>
#include <vector>

#include "pairseat/schedule.h"
#include "tests/random_draws.h"
#include "tests/schedule_texts.h"

// Meetings drawn at random, a pair number possibly meeting several times or never.
template <typename Generator>
std::string random_schedule_text(const std::vector<int>& groups, int rounds, int meetings,
                                 Generator& rng)
{
    int n = 0;
    std::string text = std::to_string(rounds) + " " + std::to_string(meetings) + " " +
                       std::to_string(groups.size());
    for (int size : groups) {
        text += " " + std::to_string(size);
        n += size;
    }
    for (int i = 0; i < rounds * meetings; ++i) {
        // The second number first, as GCC evaluated the pair when it was one
        // expression: the fields of the suite's seeds stay the ones its tests know.
        const int b = 1 + draw_below(rng, n);
        const int a = 1 + draw_below(rng, n);
        text += " " + std::to_string(a) + " " + std::to_string(b);
    }
    return text + "\n";
}

inline void read_schedule_text(const std::string& text, schedule& s)
{
    input in = input_from_text(text);
    read_schedule(in, s);
}

// Countries of the given sizes, their pairs spread at random over the groups as
// far as the groups have room; the numbers left over hold one-pair countries.
template <typename Generator>
std::vector<std::vector<int>> random_countries(const std::vector<int>& groups,
                                               const std::vector<int>& sizes, Generator& rng)
{
    std::vector<int> seats;  // one entry per pair number: its group
    for (std::size_t g = 0; g < groups.size(); ++g)
        seats.insert(seats.end(), static_cast<std::size_t>(groups[g]), static_cast<int>(g));
    shuffle_entries(seats, rng);
    std::vector<std::vector<int>> countries;
    std::size_t next = 0;
    for (int size : sizes) {
        std::vector<int> pairs(groups.size(), 0);
        for (int i = 0; i < size && next < seats.size(); ++i)
            ++pairs[static_cast<std::size_t>(seats[next++])];
        countries.push_back(pairs);
    }
    return countries;
}

// Roster lines for a field: countries of the given sizes spread at random over
// the groups, one-pair countries on the numbers left over.
template <typename Generator>
std::string roster_text(const std::vector<int>& groups, const std::vector<int>& sizes,
                        Generator& rng)
{
    // Built by appending: concatenating temporaries here sets off a false
    // -Wrestrict warning of GCC 12 in optimised builds.
    std::vector<std::vector<std::string>> lines(groups.size());
    const std::vector<std::vector<int>> countries = random_countries(groups, sizes, rng);
    for (std::size_t c = 0; c < countries.size(); ++c)
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (int i = 0; i < countries[c][g]; ++i)
                lines[g].emplace_back("C").append(std::to_string(c));
    std::string text;
    int id = 1, single = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        while (lines[g].size() < static_cast<std::size_t>(groups[g]))
            lines[g].emplace_back("S").append(std::to_string(++single));
        shuffle_entries(lines[g], rng);
        for (const std::string& country : lines[g]) {
            const std::string number = std::to_string(id++);
            text.append("p").append(number).append(",q,").append(number).append(",");
            text.append(country).append("\n");
        }
    }
    return text;
}
