#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "common/output.h"
#include "common/subr.h"
#include "fatal_matcher.h"

TEST(ReadNumber, TakesSignAndDigitsAndLeavesTheNextByte)
{
    input in = input_from_text(" \n\t-12ab");
    EXPECT_EQ(read_number(in), -12);
    EXPECT_EQ(peek_byte(in), 'a');
    EXPECT_FATAL(read_number(in), "read_number");

    input plus = input_from_text("+7 8");
    EXPECT_EQ(read_number(plus), 7);
    EXPECT_EQ(peek_byte(plus), ' ');
    EXPECT_EQ(read_number(plus), 8);
    EXPECT_EQ(peek_byte(plus), end_of_input);
}

TEST(ReadNumber, StopsWhereNoNumberStands)
{
    // The last text is a control character (octal 001) before the digit 5.
    for (const char* text : {"", "   \n", "- 5", "-", "+", ", 5", "x", "\0015"}) {
        SCOPED_TRACE(text);
        input in = input_from_text(text);
        EXPECT_FATAL(read_number(in), "read_number");
    }
}

TEST(ReadNumber, KeepsToTheSigned32BitRange)
{
    // clang-format off
    struct {
        const char* text;
        int value;
    } good[] = {{"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"0", 0}, {"-0", 0},
                {"0000000000000000000000000012", 12}};
    // clang-format on
    for (const auto& c : good) {
        input in = input_from_text(c.text);
        EXPECT_EQ(read_number(in), c.value) << c.text;
    }
    for (const std::string& text : {std::string("2147483648"), std::string("-2147483649"),
                                    std::string("99999999999999999999"), std::string(5000, '7')}) {
        input in = input_from_text(text);
        EXPECT_FATAL(read_number(in), "read_number");
    }
}

TEST(ReadNumber, ReadsAcrossTheChunksOfADescriptor)
{
    // The number straddles the first chunk boundary of the reader.
    std::string text(65533, ' ');
    text += "123456 -7";
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::rewind(file);
    input in = input_from_fd(fileno(file));
    EXPECT_EQ(read_number(in), 123456);
    EXPECT_EQ(read_number(in), -7);
    EXPECT_EQ(peek_byte(in), end_of_input);
    std::fclose(file);
}

TEST(ReadLine, SkipsWhiteSpaceOnly)
{
    input blank_lines = input_from_text("\n\n\n  text");
    read_line(blank_lines);
    EXPECT_EQ(peek_byte(blank_lines), 't');

    input numbers = input_from_text("5 6\n");
    read_line(numbers);
    EXPECT_EQ(read_number(numbers), 5);

    input empty = input_from_text(" \r\n\v\f");
    read_line(empty);
    EXPECT_EQ(peek_byte(empty), end_of_input);
    read_line(empty);
    EXPECT_EQ(peek_byte(empty), end_of_input);
}

TEST(BoundCheck, AcceptsInclusiveBoundsAndNamesTheValue)
{
    EXPECT_EQ(bound_check(4, "group size", 4, 100), 4);
    EXPECT_EQ(bound_check(100, "group size", 4, 100), 100);
    EXPECT_FATAL(bound_check(3, "group size", 4, 100), "group size(3) should be between 4 and 100");
    EXPECT_FATAL(bound_check(-2147483648, "pair number in meeting data", 1, 4),
                 "pair number in meeting data(-2147483648) should be between 1 and 4");
    // Bounds the wrong way round reject every value.
    EXPECT_FATAL(bound_check(0, "pair number in meeting data", 1, 0),
                 "pair number in meeting data(0) should be between 1 and 0");
    EXPECT_FATAL(bound_check(1, "pair number in meeting data", 1, 0),
                 "pair number in meeting data(1) should be between 1 and 0");
}

TEST(DecimalValue, ConvertsLikeTheStandardConversion)
{
    // clang-format off
    struct {
        std::string text;
        int value;
    } cases[] = {
        {"6", 6},         {"6x", 6},           {"+6", 6},          {" \t\n-6", -6},
        {"", 0},          {"abc", 0},          {"-", 0},           {"+-6", 0},
        {"x6", 0},        {" 12a", 12},        {"007", 7},         {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},  {"4294967302", INT_MAX},  {std::string(5000, '9'), INT_MAX},
        {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"-99999999999", INT_MIN},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(decimal_value(c.text), c.value) << '"' << c.text << '"';
}

TEST(StringCopy, MakesATextOfItsOwn)
{
    std::string empty;
    std::string copy = string_copy(empty);
    EXPECT_EQ(copy, "");
    EXPECT_NE(static_cast<const void*>(copy.data()), static_cast<const void*>(empty.data()));
    EXPECT_EQ(string_copy("Norway"), "Norway");
}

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

TEST(Output, APipeGrowsToTakeTheWholeTextThatNobodyReads)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);  // a write that must wait fails instead
    ASSERT_EQ(fcntl(ends[1], F_SETPIPE_SZ, 4096), 4096);
    ASSERT_EQ(write(ends[1], "held ", 5), 5);  // bytes already waiting keep their room
    std::string text;
    for (int line = 0; line < 5000; ++line)  // 80 kB, more than a writer's buffer
        text += "line " + std::to_string(line) + " of the numbering\n";
    static output out;
    open_output(out, ends[1]);
    put_text(out, "first ");
    write_whole(out, text);
    close(ends[1]);
    std::string read_back;
    char chunk[4096];
    for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;)
        read_back.append(chunk, static_cast<std::size_t>(got));
    close(ends[0]);
    EXPECT_EQ(read_back, "held first " + text);
}
