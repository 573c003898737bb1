// The restarts beside the climb: the shared best perturbed by a few random swaps
// and settled again by the local search, over and over, each better numbering
// posted. While the climb passes along the tables with its jobs, the restarts
// wait: all of them at the pass's start, and all but the first while it lasts.
#pragma once

#include "pairopt/driver/thread_board.h"
#include "pairopt/driver/threads.h"

// How many of the jobs restart the local search: all but the climb from the
// bound and the descent.
int restart_jobs(int jobs);

// The threads of the climb's pass along the tables and bound of the windows.
// They hold the restarts, but the first of them only for the pass's first
// seconds: a pass that runs long, and may then run out of room, does not leave
// the best standing while it runs, and a short one, as most are, has every core.
int jobs_for_pass(int jobs);

// Whether restart number `restart` (from 0) waits at `seconds` into the search
// for the climb's pass along the tables, as the board tells it.
bool held_by_pass(const thread_board& board, int restart, double seconds);

// A restart's work in its thread, until the search is over.
void restart(helper& h);
