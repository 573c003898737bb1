// A symmetry of the schedule that the exact search can use: moving every pair
// number one place on within its group (the last number of a group to its
// first). In a schedule of a stationary and a moving group this moves every pair
// one table on and keeps every meeting round; for other schedules it is checked,
// never assumed.
#pragma once

#include <utility>

#include "cap_sets.h"
#include "problem.h"

// True when the move keeps the round of every meeting (and of every non-meeting).
bool rotation_keeps_meetings(const numbering_problem& p);

// The class whose first set the search may fix to hold the first number of a
// group, when the schedule's rotation allows it: -1 and group -1 when no held
// class has two numbers of a group to move between.
std::pair<int, int> symmetry_breaker(const numbering_problem& p, const cap_sets& cs);
