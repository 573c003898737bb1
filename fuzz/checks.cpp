/*
 * Matches failure messages against forms with placeholders, and runs the readers over a text so
 * that their fatal_error becomes a return value. read_field hands the message it catches to
 * require_suite_message, which tries the forms through matches_form and aborts when none fits.
 * announced_pairs reads header numbers alone, so a caller can weigh a field before reading it
 * whole.
 */
#include "fuzz/checks.h"

#include "common/subr.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

void invariant_broken(std::string_view what)
{
    // A string_view need not end in NUL, so its length goes in as the precision.
    std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes a signed decimal number from the front of text.
bool take_number(std::string_view& text, std::vector<std::int64_t>& numbers)
{
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const std::size_t digits = i;
    std::int64_t value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        // Eighteen digits keep value below 10^18, so it cannot overflow; a nineteenth means no
        // match.
        if (i - digits >= 18)
            return false;  // no message of the suite shows a number that long
        value = value * 10 + (text[i] - '0');
    }
    if (i == digits)
        return false;
    // digits is 1 exactly when a minus was passed over.
    numbers.push_back(digits == 1 ? -value : value);
    text.remove_prefix(i);
    return true;
}

}  // namespace

bool matches_form(std::string_view message, std::string_view form,
                  std::vector<std::int64_t>& numbers)
{
    numbers.clear();
    while (!form.empty()) {
        if (form.substr(0, 2) == "%d") {
            if (!take_number(message, numbers))
                return false;
            form.remove_prefix(2);
        } else if (form == "%s") {
            // The whole rest of the form is compared, so only a closing %s matches freely, even an
            // empty rest.
            return message.find('\0') == std::string_view::npos;
        } else {
            if (message.empty() || message[0] != form[0])
                return false;
            message.remove_prefix(1);
            form.remove_prefix(1);
        }
    }
    return message.empty();
}

void require_suite_message(std::string_view message, std::initializer_list<std::string_view> forms)
{
    std::vector<std::int64_t> numbers;
    for (std::string_view form : forms) {
        if (!matches_form(message, form, numbers))
            continue;
        // Such a form must have the value as its first %d and the bounds as the next two: "group
        // size(-1) should be between 0 and 5" gives -1, 0, 5 and passes because -1 < 0.
        if (form.find(" should be between ") != std::string_view::npos)
            require(numbers[0] < numbers[1] || numbers[0] > numbers[2],
                    "a range message names a value within its range: " + std::string(message));
        return;
    }
    require(false, "a failure that is none of the suite's: " + std::string(message));
}

std::int64_t announced_pairs(std::string_view text)
{
    input in = input_from_text(text);
    std::int64_t total = 0;
    try {
        read_number(in);
        read_number(in);
        const int ngroups = read_number(in);
        // A huge ngroups over a short text ends at the first missing number, through the catch.
        for (int g = 0; g < ngroups; ++g) {
            const int size = read_number(in);
            if (size < 0)
                return 0;
            // Each size is below 2^31 and so is their count, so the 64-bit total cannot overflow.
            total += size;
        }
    } catch (const fatal_error&) {
        return 0;
    }
    return total > INT_MAX ? 0 : total;
}

bool read_field(std::string_view text, schedule& s, roster& r)
{
    try {
        input in = input_from_text(text);
        // Both calls share one input, so the roster is read from where the schedule stopped, with
        // the group sizes held in s.
        read_schedule(in, s);
        read_roster(in, s.info.groupsize, r);
        return true;
    } catch (const fatal_error& failure) {
        require_suite_message(failure.message,
                              {"read_number",
                               "pair number in meeting data(%d) should be between %d and %d",
                               "group size(%d) should be between %d and %d",
                               "group sizes add up to more than %d pairs", "Pair %d bad format: %s",
                               "Too many countries"});
        return false;
    }
}
