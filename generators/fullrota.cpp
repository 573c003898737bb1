/*
 * Makes a round robin out of a single stored round: later rounds are computed number by number
 * while they are written. The argument becomes an even count, the count a base round, and both go
 * to the writer, which relies on the base having been made for that same count.
 */
#include "fullrota.h"

#include <cstdint>
#include <new>
#include <string>

#include "common/subr.h"

int round_robin_pairs(std::string_view argument)
{
    const int pairs = decimal_value(argument);
    // A negative odd number leaves the remainder -1, so the test is against 0 and not for 1.
    if (pairs % 2 != 0)
        error("pairs should be even");
    return pairs;
}

std::vector<int> round_robin_base(int pairs)
{
    std::vector<int> base;
    if (pairs <= 0)
        return base;
    try {
        base.resize(static_cast<std::size_t>(pairs));
    } catch (const std::bad_alloc&) {
        error("base round of " + std::to_string(pairs) + " pairs does not fit in memory");
    }
    for (int i = 1; i <= pairs / 2; ++i) {
        // Six pairs give 1 6 2 5 3 4.
        base[static_cast<std::size_t>(2 * i - 2)] = i;
        base[static_cast<std::size_t>(2 * i - 1)] = pairs + 1 - i;
    }
    return base;
}

void write_round_robin(output& out, int pairs, const std::vector<int>& base)
{
    // Wide arithmetic: for the most negative argument, pairs - 1 has no 32-bit value.
    const std::int64_t rotating = static_cast<std::int64_t>(pairs) - 1;
    for (std::int64_t value : {rotating, static_cast<std::int64_t>(pairs / 2), std::int64_t{1},
                               static_cast<std::int64_t>(pairs)}) {
        put_number(out, value);
        put_char(out, '\n');
    }
    for (std::int64_t r = 1; r <= rotating; ++r) {
        for (int x : base) {
            // Pair P stays; the others advance r - 1 places, rotating - 1 wrapping to 1.
            std::int64_t v = x;
            if (v <= rotating) {
                v += r - 1;
                // One subtraction is enough, since v is at most 2 * rotating - 1 here. With 6
                // pairs, number 4 in round 3 becomes 6, which wraps to 1.
                if (v > rotating)
                    v -= rotating;
            }
            put_number(out, v);
            put_char(out, ' ');
        }
        put_char(out, '\n');
    }
}
