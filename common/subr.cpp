/*
 * Turns decimal text into 32-bit integers by two routes: read_number consumes an input and throws
 * on bad text, while decimal_value scans a text in memory and clamps. Both accumulate in 64 bits,
 * so excess is noticed before anything overflows. Failures in read_number and bound_check leave
 * through error as a fatal_error exception.
 */
#include "subr.h"

#include <climits>
#include <cstdint>
#include <utility>

namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

void error(std::string message) { throw fatal_error{std::move(message)}; }

int read_number(input& in)
{
    read_line(in);
    bool negative = false;
    int c = peek_byte(in);
    if (c == '+' || c == '-') {
        negative = c == '-';
        skip_byte(in);
        c = peek_byte(in);
    }
    // No white space is skipped after a sign, so "- 5" stops here, as does a lone "-".
    if (!is_digit(c))
        error("read_number");
    // Magnitude allowed by the sign: 2147483647, or 2147483648 for a negative number.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    std::int64_t value = 0;
    do {
        value = value * 10 + (c - '0');
        // Tested after every digit, so value never exceeds 2147483648 before it is multiplied by
        // ten. That magnitude passes after a minus and stops without one.
        if (value > limit)
            error("read_number");
        skip_byte(in);
        c = peek_byte(in);
    } while (is_digit(c));
    return static_cast<int>(negative ? -value : value);
}

void read_line(input& in)
{
    while (is_white_space(peek_byte(in)))
        skip_byte(in);
}

int bound_check(int value, std::string_view name, std::int64_t low, std::int64_t high)
{
    if (value < low || value > high)
        error(range_message(name, std::to_string(value), low, high));
    return value;
}

std::string range_message(std::string_view name, std::string_view value, std::int64_t low,
                          std::int64_t high)
{
    return std::string(name) + '(' + std::string(value) + ") should be between " +
           std::to_string(low) + " and " + std::to_string(high);
}

std::string string_copy(std::string_view s) { return std::string(s); }

int decimal_value(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_white_space(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Past the 32-bit range the value only needs to stay past it, so stop growing there.
    constexpr std::int64_t beyond = static_cast<std::int64_t>(INT_MAX) + 2;
    std::int64_t value = 0;
    // Digits past the limit are walked over but not added: for "99999999999" value stays at
    // 9999999999 after ten digits, and the result is INT_MAX.
    for (; i < text.size() && is_digit(static_cast<unsigned char>(text[i])); ++i)
        if (value < beyond)
            value = value * 10 + (text[i] - '0');
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
