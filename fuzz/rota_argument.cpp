// Fuzz target: the one argument of fullrota and tworota. Its conversion must agree
// with the C library's; a group size outside 4..100 stops with the range message
// that shows the converted value; and a schedule written for a small argument is
// read back as the right field.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/subr.h"
#include "fuzz/checks.h"
#include "generators/fullrota.h"
#include "generators/tworota.h"
#include "pairseat/schedule.h"

namespace {

// Round robins up to this many pairs are written and read back.
constexpr int most_pairs = 64;

// The conversion as strtoll makes it, clamped to 32 bits.
int reference_value(const std::string& argument)
{
    const long long value = std::strtoll(argument.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string written(void (*write)(output&, int), int value)
{
    static output out;
    open_kept_output(out);
    write(out, value);
    flush_output(out);
    return out.kept;
}

void write_robin(output& out, int pairs) { write_round_robin(out, pairs, round_robin_base(pairs)); }

schedule& read_back(const std::string& text)
{
    static schedule s;
    input in = input_from_text(text);
    read_schedule(in, s);
    require(peek_byte(in) == end_of_input, "the schedule read back leaves numbers unread");
    return s;
}

// The group size goes through the same range check as in tworota.
void check_two_groups(int groupsize)
{
    try {
        bound_check(groupsize, "group size", 4, 100);
    } catch (const fatal_error& failure) {
        require(failure.message ==
                    "group size(" + std::to_string(groupsize) + ") should be between 4 and 100",
                "the group size's range message is not the suite's");
        require(groupsize < 4 || groupsize > 100, "a group size within 4..100 is refused");
        return;
    }
    // The schedule depends on the group size alone: each of the 97 is written and
    // read back the first time it comes, which keeps the fuzzer on the conversion.
    static bool checked[101] = {};
    if (checked[groupsize])
        return;
    checked[groupsize] = true;
    const schedule& s = read_back(written(write_two_groups, groupsize));
    require(s.npairs == 2 * groupsize && s.info.ngroups == 2,
            "tworota's schedule is not two groups of N");
    // Pairs meet only across the groups.
    for (int a = 1; a <= groupsize; ++a)
        for (int b = a + 1; b <= groupsize; ++b)
            require(play_in_round(s, a, b) == 0 &&
                        play_in_round(s, groupsize + a, groupsize + b) == 0,
                    "two pairs of one group meet");
}

void check_round_robin(int pairs)
{
    if (pairs % 2 != 0 || pairs > most_pairs)
        return;  // odd: the program refuses it before writing; large: slow
    static bool checked[most_pairs / 2 + 1] = {};
    if (pairs > 0 && checked[pairs / 2])
        return;  // as for the group sizes, once per number of pairs
    if (pairs > 0)
        checked[pairs / 2] = true;
    const std::string text = written(write_robin, pairs);
    if (pairs <= 0) {
        require(text == std::to_string(std::int64_t{pairs} - 1) + "\n" + std::to_string(pairs / 2) +
                            "\n1\n" + std::to_string(pairs) + "\n",
                "no pairs: not the header alone");
        return;
    }
    const schedule& s = read_back(text);
    require(s.npairs == pairs, "the round robin is not one group of P");
    // P - 1 rounds of P / 2 tables are P (P - 1) / 2 meetings: when every two
    // distinct pairs meet and none meets itself, each couple meets exactly once.
    for (int a = 1; a <= pairs; ++a)
        for (int b = 1; b <= pairs; ++b)
            require((play_in_round(s, a, b) == 0) == (a == b),
                    "the round robin misses a couple or has a pair meet itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A word of the command line ends at its first NUL byte.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string argument(bytes.substr(0, bytes.find('\0')));
    const int value = decimal_value(argument);
    require(value == reference_value(argument), "the argument's conversion differs from strtoll's");
    try {
        check_two_groups(value);
        check_round_robin(value);
    } catch (const fatal_error& failure) {
        require(false, "a schedule written for a valid argument fails: " + failure.message);
    }
    return 0;
}
