// The descent beside the climb: caps from the best round down, each decided for
// a first numbering (hunted for at length first), which finds a numbering of a
// lower round long before the climb from the bound reaches it; a cap proven empty
// proves every one below it empty, and the bound rises past it.
#pragma once

#include "pairopt/driver/threads.h"

// The descent's work in its thread, until the search is over or the next cap
// would be the climb's.
void descend(helper& h);
