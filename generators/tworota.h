// The schedule of two groups of the same size: the stationary group keeps its
// tables, the moving group moves one table up after every round. With an even
// group size the moving pairs advance two tables once, after the first half of the
// rounds, so that no couple of a stationary and a moving pair meets twice.
#pragma once

#include <string_view>

#include "common/output.h"

// The group size that the argument gives, converted as every numeric argument of
// the suite; stops with the range message unless it is 4..100.
int two_group_size(std::string_view argument);

// Writes the schedule of two groups of groupsize pairs, groupsize in 1..100 (the
// program accepts 4..100): pair numbers 1..groupsize stay, the others move.
void write_two_groups(output& out, int groupsize);
