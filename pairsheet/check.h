// What is unusual in a schedule itself, before any roster: a pair number twice in
// one round or at a table against itself, a pair that sits out a round, two pairs
// that meet more than once, and pairs that never meet. A bye's meetings are none:
// the pair that meets it sits out as planned, and no finding names the bye.
#pragma once

#include <cstdint>

#include "common/output.h"
#include "sheet.h"

// Writes one line for each finding, or one line saying that there is none, and
// returns the number of findings.
std::int64_t write_check(output& out, const sheet& s);
