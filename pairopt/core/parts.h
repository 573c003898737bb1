// A level nested in the countries (clubs, each within one country), searched
// with the countries as one: a country's set of numbers is dealt out to its
// parts, and the set's cost carries the cheapest such deal beside the country's
// own cost (problem.h's country_parts). The cheapest numbering under a country
// cap is then the best at the countries and, among those, the best at the parts
// whose latest rounds stay within the parts' cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pairopt/core/problem.h"

// A set that no deal to its parts keeps within their cap.
constexpr std::int64_t refused_set = -1;

// Gives every country its parts (per country, per part, pairs per group, the
// parts in the order of part_order), the parts' cap and the numbers pinned to a
// part (country_parts' pinned_part), and makes the classes again, so that a
// class is of countries with the same parts. A number pinned to a part must be
// pinned to its country too.
void give_parts(numbering_problem& p, std::vector<std::vector<std::vector<int>>> of_country,
                int cap, std::vector<int> pinned_part = {});

// The order in which a country's parts are dealt: larger parts first, parts of
// one make-up together.
bool part_order(const std::vector<int>& a, const std::vector<int>& b);

// The cost of a set of class c, whose numbers (ascending, `count` of them) have
// `latest` as their latest round: the square of it without parts; with them the
// square times the weight plus the cheapest deal, or refused_set.
std::int64_t set_cost(const numbering_problem& p, std::size_t c, const int* numbers,
                      std::size_t count, int latest);

// No set of a country whose latest round is `round` costs less.
std::int64_t least_set_cost(const numbering_problem& p, int round);

// The cheapest deal of a country's numbers (ascending) to its parts: per part,
// its numbers; empty when none keeps within the cap.
std::vector<std::vector<int>> deal_to_parts(const numbering_problem& p, int country,
                                            const std::vector<int>& numbers);
