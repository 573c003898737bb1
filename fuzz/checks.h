// What every fuzz target checks: a failure is one of the suite's own messages,
// and an invariant that does not hold stops the fuzzer with a report.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "pairseat/roster.h"
#include "pairseat/schedule.h"

// Stops the fuzzer with a report of what broke (an abort, which libFuzzer reports
// as a crash).
[[noreturn]] void invariant_broken(std::string_view what);

// Stops the fuzzer when cond fails. Inline, so that the compiler and the static
// analyser see that nothing after a failed check runs.
inline void require(bool cond, std::string_view what)
{
    if (!cond)
        invariant_broken(what);
}

// Whether message has one of the forms: literal text, in which %d stands for a
// signed decimal number (its values are appended to numbers) and a final %s for
// any rest, NUL bytes excluded.
bool matches_form(std::string_view message, std::string_view form,
                  std::vector<std::int64_t>& numbers);

// Requires that a failure's message has one of the forms, and that a range
// message ("...(v) should be between low and high") names a value really out of
// its range.
void require_suite_message(std::string_view message, std::initializer_list<std::string_view> forms);

// Reads a schedule and the roster after it as pairseat and pairopt read them:
// true when both were read; false when the reading stopped, which it must do with
// one of the reader's own messages.
bool read_field(std::string_view text, schedule& s, roster& r);

// The pair numbers a schedule header announces, read as read_schedule reads them;
// 0 when the reader refuses the header before it allocates anything (a number
// missing, a negative size, sizes that add up past 32 bits). Fields too large for
// a short run are left out by it.
std::int64_t announced_pairs(std::string_view text);
