// A symmetry of the schedule that the searches can use: moving every pair
// number one place on within its group (the last number of a group to its
// first). In a schedule of a stationary and a moving group this moves every pair
// one table on and keeps every meeting round; for other schedules it is checked,
// never assumed.
#pragma once

#include "pairopt/core/problem.h"

// True when the move keeps the round of every meeting (and of every non-meeting).
bool rotation_keeps_meetings(const numbering_problem& p);
