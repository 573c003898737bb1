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
    // The numbers run from -10000 to 9999, so signs, zero and every length from one to five digits
    // get written, some of them across the edge of a full buffer.
    for (int i = 0; i < 20000; ++i) {  // several buffers full
        put_number(out, i - 10000);
        put_char(out, ' ');
    }
    // The magnitude of INT64_MIN has no int64_t of its own, so a writer that negated the number
    // first would overflow.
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
    // On Linux /dev/full opens normally and fails each write with ENOSPC, so the error can only
    // come from the writing.
    int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    static output out;
    open_output(out, full);
    put_text(out, "1 2 \n");
    EXPECT_FATAL(flush_output(out), "cannot write standard output: No space left on device");
    close(full);
}

TEST(Output, APipeGrowsToTakeTheWholeTextThatNobodyReads)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);  // a write that must wait fails instead
    // fcntl returns the capacity really set, so the equality proves that the pipe starts too small
    // for the text.
    ASSERT_EQ(fcntl(ends[1], F_SETPIPE_SZ, 4096), 4096);
    ASSERT_EQ(write(ends[1], "held ", 5), 5);  // bytes already waiting keep their room
    std::string text;
    for (int line = 0; line < 5000; ++line)  // 80 kB, more than a writer's buffer
        text += "line " + std::to_string(line) + " of the numbering\n";
    static output out;
    open_output(out, ends[1]);
    put_text(out, "first ");
    // "first " is still waiting in the writer and has to go out ahead of the text.
    write_at_once(out, text);
    close(ends[1]);
    std::string read_back;
    char chunk[4096];
    for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;)
        read_back.append(chunk, static_cast<std::size_t>(got));
    close(ends[0]);
    EXPECT_EQ(read_back, "held first " + text);
}
