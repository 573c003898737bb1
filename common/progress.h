// The status line of a long search at a terminal: tries made of the budget, the
// time taken and the best score, redrawn a few times a second in place, and erased
// before every report line and at the end, so that the report lines read exactly
// as they do in a file. Where standard error is no terminal nothing is drawn.
#pragma once

#include <cstdint>
#include <string>

// What the status line shows. The search fills it before it asks for a redraw.
struct search_status {
    std::int64_t tries = 0;   // tries made
    std::int64_t budget = 0;  // tries planned; 0 for a search that counts none
    double limit = 0;         // seconds allowed; 0 for no time limit
    bool found = false;       // whether `best` holds a score yet
    std::int64_t best_round = 0;
    std::int64_t best_sum = 0;
    bool bounded = false;  // whether `bound` holds a proven lower bound
    std::int64_t bound_round = 0;
    std::int64_t bound_sum = 0;
    std::string phase;  // the step of the search under way, or empty
};

struct progress_line {
    bool on = false;  // false: every call does nothing
    int fd = -1;      // the terminal; -1 keeps what would be drawn in `kept`
    std::string kept;
    bool shown = false;      // a status line stands on the terminal now
    double interval = 0.25;  // seconds between two redraws, on the search's clock (clock.h)
    std::string scratch;     // the line being drawn, kept to spare an allocation a redraw
};

// A status line on fd when it is a terminal; off otherwise.
void open_progress(progress_line& p, int fd);
// A status line that keeps its bytes, for a test.
void open_kept_progress(progress_line& p);

// Redraws the line with s, `seconds` into the search. When to redraw is the
// search clock's to say (clock.h), so that the suite has one time, which a test
// can fake.
void draw_progress(progress_line& p, const search_status& s, double seconds);
// Erases the status line, if one stands, leaving the cursor at the start of the line.
void erase_progress(progress_line& p);

// "try 1234 of 40000 (3%), 12s, best 3/45": what the status line says after the
// given seconds of search; a search that counts no tries starts at the time.
std::string status_text(const search_status& s, double seconds);
