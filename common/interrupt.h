// Ctrl-C, or the SIGTERM of timeout or a job scheduler, during a long search: the
// first signal ends the search as if its budget were spent, so that the best
// numbering found so far is still written; the next one ends the process at once.
#pragma once

#include <csignal>

// 0, or the number of the signal caught. The handler sets it and does nothing
// else; the search reads it between two tries.
extern volatile std::sig_atomic_t interrupt_signal;

// From now on SIGINT and SIGTERM raise interrupt_signal instead of ending the
// process. A second signal ends it at once, unless it comes within a fifth of a
// second of the first: that is the same request sent twice, as timeout(1) does.
void catch_interrupts();

// Back to the default: SIGINT and SIGTERM end the process at once, as while the
// input is read and while the numbering is written, when there is nothing to keep
// or half a numbering would be left.
void default_interrupts();
