// The round robin of an even number of pairs: every round comes from one base
// round, in which pair P keeps table 1 and every other place advances by one.
#pragma once

#include <string_view>
#include <vector>

#include "common/output.h"

// The number of pairs that the argument gives, converted as every numeric
// argument of the suite; stops with "pairs should be even" when it is odd.
int round_robin_pairs(std::string_view argument);

// The base round: table i holds pair i against pair pairs + 1 - i, in that order.
// Stops with an error when its table cannot be had.
std::vector<int> round_robin_base(int pairs);

// Writes the schedule of pairs - 1 rounds of pairs / 2 tables as one group of all
// pairs; for pairs <= 0, the header alone.
void write_round_robin(output& out, int pairs, const std::vector<int>& base);
