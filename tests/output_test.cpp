// The buffered writer of standard output.
#include "common/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "tests/fatal_matcher.h"

TEST(Output, WritesNumbersAndTextThroughTheBuffer)
{
    static output out;
    open_kept_output(out);
    for (int i = 0; i < 20000; ++i) {  // several buffers full
        put_number(out, i - 10000);
        put_char(out, ' ');
    }
    put_number(out, INT64_MIN);
    put_text(out, "\n");
    flush_output(out);
    std::string expected;
    for (int i = 0; i < 20000; ++i)
        expected += std::to_string(i - 10000) + ' ';
    expected += "-9223372036854775808\n";
    EXPECT_EQ(out.kept, expected);
}

TEST(Output, AWriteThatFailsIsAnError)
{
    int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    static output out;
    open_output(out, full);
    put_text(out, "1 2 \n");
    EXPECT_FATAL(flush_output(out), "cannot write standard output: No space left on device");
    close(full);
}
