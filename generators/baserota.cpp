#include "baserota.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "common/subr.h"

namespace {

// A base round whose numbers do not fit in memory is refused before anything is written.
[[noreturn]] void refuse_base_round(int meetings)
{
    error("base round of " + std::to_string(meetings) + " tables does not fit in memory");
}

// Keeps the two pair numbers of one meeting. The table grows with the numbers the
// input really holds, never past the 2T that the header announced, so a header of
// two billion tables followed by nothing costs nothing before read_number stops it.
void store_meeting(base_round& b, int first, int second)
{
    std::vector<int>& pairs = b.pairs;
    if (pairs.size() == pairs.capacity()) {
        const std::size_t announced = 2 * static_cast<std::size_t>(b.meetings);
        const std::size_t larger = std::max<std::size_t>(2 * pairs.capacity(), 4096);
        try {
            pairs.reserve(std::min(announced, larger));
        } catch (const std::bad_alloc&) {
            refuse_base_round(b.meetings);
        } catch (const std::length_error&) {
            refuse_base_round(b.meetings);  // more bytes than the size type counts
        }
    }
    pairs.push_back(first);
    pairs.push_back(second);
}

}  // namespace

void read_base_round(input& in, base_round& b)
{
    b = base_round{};
    b.rounds = read_number(in);
    b.meetings = read_number(in);
    // The group count is tested before the group sizes are read.
    bound_check(read_number(in), "number of groups", 2, 2);
    b.rotating = read_number(in);
    b.fixed = read_number(in);
    const std::int64_t npairs = total_pairs(b);
    for (int m = 0; m < b.meetings; ++m) {  // m < T never steps past INT_MAX
        // Both numbers of a meeting are read before either is tested, so a missing
        // second number is a read_number error, not a range error.
        const int first = read_number(in);
        const int second = read_number(in);
        store_meeting(b, first, second);
        bound_check(first, "pair number in meeting data", 1, npairs);
        bound_check(second, "pair number in meeting data", 1, npairs);
    }
}

void write_expansion(output& out, const base_round& b)
{
    for (std::int64_t value :
         {std::int64_t{b.rounds}, std::int64_t{b.meetings}, std::int64_t{1}, total_pairs(b)}) {
        put_number(out, value);
        put_char(out, '\n');
    }
    const int rotating = b.rotating;
    // shift is r mod A for round r + 1, kept below A so that x + shift never passes
    // 2A - 1: exact in 64 bits for any count of rounds. With A <= 0 no number rotates.
    std::int64_t shift = 0;
    for (int r = 0; r < b.rounds; ++r) {
        for (int x : b.pairs) {
            std::int64_t v = x;
            if (x <= rotating) {
                v += shift;
                if (v > rotating)
                    v -= rotating;
            }
            put_number(out, v);
            put_char(out, ' ');
        }
        put_char(out, '\n');
        if (++shift == rotating)
            shift = 0;
    }
}
