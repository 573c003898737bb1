// The one way a program of the suite fails: a message for one "Error: ..." line
// on standard error, then exit status 255.
//
// Library code raises the failure as a fatal_error so that tests and fuzzers can
// catch it and call the same code again; only main turns it into the message and
// the exit status, through report_failure.
#pragma once

#include <string>

struct fatal_error {
    std::string message;  // the text after "Error: "
};

// A broken invariant of the program itself, never of its input: shown as an
// "Internal error: ..." line, so that nobody looks for the fault in what they gave.
struct internal_error {
    std::string message;
};

// Raises the internal_error for a broken invariant.
[[noreturn]] void invariant_failed(std::string what);

// The exit status of every failure: -1 as the 8-bit status a shell sees.
constexpr int exit_failure_status = 255;

// The failure being handled, in words: its kind ("Error", or "Internal error" for
// a broken invariant) and its message. The message points into the exception
// object or is a constant, so no memory is asked for when memory has run out.
struct failure_words {
    const char* kind;
    const char* message;
    const char* note;  // said after the message; empty unless the fault is the program's
};

// Call inside a catch block: the words of the failure being handled (a
// fatal_error, exhausted memory, a broken invariant or any other standard
// exception, which is a fault of the program too).
failure_words current_failure() noexcept;

// Call inside a catch block of main: writes the one line of current_failure,
// "Error: ..." or "Internal error: ...", and returns the exit status.
int report_failure() noexcept;
