// The tie rule: of the numberings of the proven score, the one written is the
// first that the cap's search finds alone, on sets made and priced the same way
// whatever ran before, so that a proven numbering does not hang on the jobs or
// the machine's speed. On a two-group movement the pass along the tables, aimed
// just above the proven sum, finds the same numbering however many threads share
// it, and goes first. The rule has as long as the proof took, at least a second;
// when that runs out first, the numbering found stands.
#pragma once

#include "pairopt/driver/climb.h"

// Replaces the climb's best numbering, of the proven score, by the one the rule
// writes.
void break_tie(climb_state& st);
