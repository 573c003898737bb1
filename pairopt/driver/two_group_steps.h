// The steps of a cap on a two-group movement, before its sets: the pass along
// the tables over numberings in which each country holds consecutive tables
// (blocks), the whole pass along the tables, and the bound of the windows. The
// pass decides most caps of such a movement alone; the windows raise the bound
// of the sum where it does not. The climb's jobs run them, the restarts held
// meanwhile (restarts.h).
#pragma once

#include <optional>

#include "pairopt/driver/climb.h"

// What the steps decide of the cap: nothing when they leave it to its sets.
std::optional<climb_step> two_group_steps(climb_state& st, int cap);
