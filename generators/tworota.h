// The schedule of two groups of the same size: the stationary group keeps its
// tables, the moving group moves one table up after every round. With an even
// group size the moving pairs advance two tables once, after the first half of the
// rounds, so that no couple of a stationary and a moving pair meets twice.
#pragma once

#include "common/output.h"

// Writes the schedule of two groups of groupsize pairs, groupsize in 1..100 (the
// program accepts 4..100): pair numbers 1..groupsize stay, the others move.
void write_two_groups(output& out, int groupsize);
