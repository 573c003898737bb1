// Input and error helpers shared by every program of the suite: numbers and white
// space from the input, range checks of values, and the fatal error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fatal.h"
#include "input.h"

// Ends the run with "Error: <message>": raises the fatal_error that main reports.
[[noreturn]] void error(std::string message);

// The next signed decimal integer of the input, after any white space; the byte
// that cannot continue it stays unread. No integer there, or one beyond the signed
// 32-bit range, stops with "read_number".
int read_number(input& in);

// Skips white space up to the next other byte, which stays unread, or to the end
// of the input. Despite the name it leaves the rest of a line with text alone:
// it is what puts the roster reading at the first roster line after a schedule.
void read_line(input& in);

// "NAME(VALUE) should be between LOW and HIGH": VALUE as given, typed or read.
std::string range_message(std::string_view name, std::string_view value, std::int64_t low,
                          std::int64_t high);

// Returns value when low <= value <= high, and otherwise stops with
// "<name>(<value>) should be between <low> and <high>". The bounds are wide, so a
// bound computed from two 32-bit counts (A + B pairs) is tested and shown as it is.
int bound_check(int value, std::string_view name, std::int64_t low, std::int64_t high);

// A copy of a text from the input, kept by whoever holds it.
std::string string_copy(std::string_view s);

// The standard conversion of a signed decimal integer in a text (a command-line
// argument, a roster id): leading white space, one optional sign, the digits up to
// the first other character; no digits give 0, values beyond the signed 32-bit
// range are clamped to it.
int decimal_value(std::string_view text);

// The white space of the standard formatted input: blank, tab, line feed,
// vertical tab, form feed, carriage return.
inline bool is_white_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
