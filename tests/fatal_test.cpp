// The one way a program fails: the line that main writes for each kind of failure,
// and the exit status.
#include "common/fatal.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

// Each case throws its failure, hands it to report_failure from a catch-all handler, and compares
// the captured stderr text and the returned status.
TEST(Fatal, WritesOneLineThatSaysWhoseFaultItIs)
{
    // A std::length_error, as from an oversized vector::reserve, is expected to read as out of
    // memory, unlike the std::runtime_error case.
    const struct {
        std::function<void()> fail;
        std::string line;
    } cases[] = {
        {[] { throw fatal_error{"read_number"}; }, "Error: read_number\n"},
        {[] { throw std::bad_alloc(); }, "Error: out of memory\n"},
        {[] { throw std::length_error("vector::reserve"); }, "Error: out of memory\n"},
        {[] { invariant_failed("a pair on two numbers"); },
         "Internal error: a pair on two numbers; this is a fault of the program, not of its "
         "input\n"},
        {[] { throw std::runtime_error("no such table"); },
         "Internal error: no such table; this is a fault of the program, not of its input\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        int status = 0;
        // If nothing is thrown, status stays 0 and the check for 255 fails.
        try {
            c.fail();
        } catch (...) {
            // Takes no argument, so it must run inside the handler, while the exception is still
            // current.
            status = report_failure();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(status, 255);
    }
}
