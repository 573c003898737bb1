// Ctrl-C, or the SIGTERM of timeout or a job scheduler, during a long search: the
// first signal ends the search as if its budget were spent, so that the best
// numbering found so far is still written; the next one ends the process at once.
// Once the search is over a first signal is only held, so that a numbering being
// written goes out whole and the run ends as it would have.
#pragma once

#include <csignal>

// 0, or the number of the signal caught. The handler sets it and does nothing
// else; the search reads it between two tries, and nothing reads it after.
extern volatile std::sig_atomic_t interrupt_signal;

// From now on to the end of the run SIGINT and SIGTERM raise interrupt_signal
// instead of ending the process. A second signal ends it at once, unless it comes
// within a fifth of a second of the first: that is the same request sent twice,
// as timeout(1) does. Before this, while the input is read and no numbering
// exists, a signal ends the process at once: there is nothing to keep.
void catch_interrupts();
