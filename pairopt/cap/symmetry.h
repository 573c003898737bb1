// The rotation of the schedule (pairopt/core/rotation.h) in the search under a
// cap: every numbering can be turned so that one held class's first set holds
// the first number of a group, so the search fixes that set's number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "pairopt/cap/cap_search.h"
#include "pairopt/cap/cap_sets.h"
#include "pairopt/core/problem.h"

// The class whose first set the search may fix to hold the first number of a
// group, when the schedule's rotation allows it: -1 and group -1 when no held
// class has two numbers of a group to move between.
std::pair<int, int> symmetry_breaker(const numbering_problem& p, const cap_sets& cs);

// The options of a search below best_sum; when the schedule's rotation keeps every
// meeting round (symmetric), the first set placed holds the first number of a group.
cap_search_options cap_options(const cap_sets& cs, std::int64_t best_sum, bool stop_at_first,
                               std::size_t memo_bytes, bool symmetric);
