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
    double interval = 0.25;  // seconds between two redraws
    double start = 0;        // the clock's seconds when the line was opened
    double due = 0;          // the clock's seconds of the next redraw
    bool fake = false;       // a test sets the time in `fake_now`
    double fake_now = 0;
    std::string scratch;  // the line being drawn, kept to spare an allocation a redraw
};

// A status line on fd when it is a terminal; off otherwise.
void open_progress(progress_line& p, int fd);
// A status line on a fake clock at 0 seconds that keeps its bytes, for a test.
void open_kept_progress(progress_line& p);

// Redraws the line with s when the last drawing is `interval` old; the first one
// comes one interval after the start, so that a short run draws none.
void show_progress(progress_line& p, const search_status& s);
// Redraws the line with s now, `seconds` into the search: for a search that
// times the redraws on a clock of its own.
void draw_progress(progress_line& p, const search_status& s, double seconds);
// Erases the status line, if one stands, leaving the cursor at the start of the line.
void erase_progress(progress_line& p);

// "try 1234 of 40000 (3%), 12s, best 3/45": what the status line says after the
// given seconds of search; a search that counts no tries starts at the time.
std::string status_text(const search_status& s, double seconds);
