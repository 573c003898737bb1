// The readers of numbers and lines, the range check and the conversions of common/subr.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "common/subr.h"
#include "tests/fatal_matcher.h"

// Checks how bytes become numbers and what happens when they cannot. The reading tests build an
// input from text or a descriptor, then call read_number, read_line and peek_byte on it in turn;
// each call starts where the last one stopped, so their order matters. Text without a number in
// range must end read_number with a fatal error, whereas decimal_value answers such text with 0 or
// the nearest int limit.
TEST(Subr, ReadNumberTakesSignAndDigitsAndLeavesTheNextByte)
{
    input in = input_from_text(" \n\t-12ab");
    EXPECT_EQ(read_number(in), -12);
    EXPECT_EQ(peek_byte(in), 'a');
    // Letters are not skipped in search of a number, so "ab" stops the second read.
    EXPECT_FATAL(read_number(in), "read_number");

    input plus = input_from_text("+7 8");
    EXPECT_EQ(read_number(plus), 7);
    EXPECT_EQ(peek_byte(plus), ' ');
    EXPECT_EQ(read_number(plus), 8);
    EXPECT_EQ(peek_byte(plus), end_of_input);
}

TEST(Subr, ReadNumberStopsWhereNoNumberStands)
{
    // The last text is a control character (octal 001) before the digit 5.
    for (const char* text : {"", "   \n", "- 5", "-", "+", ", 5", "x", "\0015"}) {
        SCOPED_TRACE(text);
        input in = input_from_text(text);
        // "- 5" and ", 5" do hold a digit, but a sign must touch its digits and only white space
        // may come before a number.
        EXPECT_FATAL(read_number(in), "read_number");
    }
}

TEST(Subr, ReadNumberKeepsToTheSigned32BitRange)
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
    // The first two lie one past each limit; the longer ones exceed a signed 64-bit sum too, so
    // the range must be checked while digits are added, not after.
    for (const std::string& text : {std::string("2147483648"), std::string("-2147483649"),
                                    std::string("99999999999999999999"), std::string(5000, '7')}) {
        input in = input_from_text(text);
        EXPECT_FATAL(read_number(in), "read_number");
    }
}

TEST(Subr, ReadNumberReadsAcrossTheChunksOfADescriptor)
{
    // The number straddles the first chunk boundary of the reader.
    std::string text(65533, ' ');
    // 65533 spaces and "123" make 65536 bytes, leaving "456" to the next chunk; a number cut off
    // there would read as 123.
    text += "123456 -7";
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    // Flushes the buffered bytes and moves the offset back to 0, as the reader takes the
    // descriptor directly, not through the FILE.
    std::rewind(file);
    input in = input_from_fd(fileno(file));
    EXPECT_EQ(read_number(in), 123456);
    EXPECT_EQ(read_number(in), -7);
    EXPECT_EQ(peek_byte(in), end_of_input);
    std::fclose(file);
}

TEST(Subr, ReadLineSkipsWhiteSpaceOnly)
{
    input blank_lines = input_from_text("\n\n\n  text");
    read_line(blank_lines);
    EXPECT_EQ(peek_byte(blank_lines), 't');

    input numbers = input_from_text("5 6\n");
    // The next byte is a digit, so nothing is consumed: the rest of a line is not thrown away.
    read_line(numbers);
    EXPECT_EQ(read_number(numbers), 5);

    input empty = input_from_text(" \r\n\v\f");
    read_line(empty);
    EXPECT_EQ(peek_byte(empty), end_of_input);
    read_line(empty);
    EXPECT_EQ(peek_byte(empty), end_of_input);
}

TEST(Subr, BoundCheckAcceptsInclusiveBoundsAndNamesTheValue)
{
    EXPECT_EQ(bound_check(4, "group size", 4, 100), 4);
    EXPECT_EQ(bound_check(100, "group size", 4, 100), 100);
    EXPECT_FATAL(bound_check(3, "group size", 4, 100), "group size(3) should be between 4 and 100");
    EXPECT_FATAL(bound_check(-2147483648, "pair number in meeting data", 1, 4),
                 "pair number in meeting data(-2147483648) should be between 1 and 4");
    // Bounds the wrong way round reject every value.
    EXPECT_FATAL(bound_check(0, "pair number in meeting data", 1, 0),
                 "pair number in meeting data(0) should be between 1 and 0");
    // 0 fails the lower bound and 1 the upper.
    EXPECT_FATAL(bound_check(1, "pair number in meeting data", 1, 0),
                 "pair number in meeting data(1) should be between 1 and 0");
}

TEST(Subr, DecimalValueConvertsLikeTheStandardConversion)
{
    // clang-format off
    struct {
        std::string text;
        // 4294967302 is 2^32 + 6: cut to 32 bits it would give 6, so INT_MAX shows that the value
        // is clamped before it is narrowed.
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

TEST(Subr, StringCopyKeepsEveryByteAfterItsSourceChanges)
{
    // A roster's names are copied out of the reader's buffer, which the next chunk
    // overwrites; a NUL byte is kept like any other.
    std::string source("Nor\0way", 7);
    const auto copy = string_copy(source);
    // The same length reuses the source's buffer, so a copy that merely pointed into it would now
    // read as x's.
    source.assign(source.size(), 'x');
    EXPECT_EQ(copy, std::string("Nor\0way", 7));
}
