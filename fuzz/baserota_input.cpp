// Fuzz target: the input of baserota, a two-group header and one base round.
// Either the reading stops with one of the suite's messages, or the expansion
// starts with the base round, moves every rotating number on by one a round, and,
// for A >= 1 and B >= 0, is a schedule that the schedule reader accepts as one
// group of A + B pairs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/subr.h"
#include "fuzz/checks.h"
#include "generators/baserota.h"
#include "pairseat/schedule.h"

namespace {

// R and T come from the input: the rounds written are cut to about this many
// pair numbers in all, and the schedule is read back only for fields this small.
constexpr std::int64_t most_numbers = 20000;
constexpr std::int64_t most_pairs = 2048;

std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;
         text.remove_prefix(end + 1))
        lines.push_back(text.substr(0, end));
    require(text.empty(), "the expansion does not end with a line feed");
    return lines;
}

// The numbers of a round line, each followed by one blank.
void numbers_of(std::string_view line, std::vector<std::int64_t>& numbers)
{
    numbers.clear();
    while (!line.empty()) {
        const std::size_t blank = line.find(' ');
        require(blank != std::string_view::npos && blank > 0,
                "a number of a round line is not followed by a blank");
        std::int64_t value = 0;
        bool negative = line[0] == '-';
        for (std::size_t i = negative ? 1 : 0; i < blank; ++i) {
            require(line[i] >= '0' && line[i] <= '9' && i < 12,
                    "a round line holds something else than numbers");
            value = value * 10 + (line[i] - '0');
        }
        numbers.push_back(negative ? -value : value);
        line.remove_prefix(blank + 1);
    }
}

std::string base_round_line(const base_round& b)
{
    std::string line;
    for (int x : b.pairs)
        line += std::to_string(x) + " ";
    return line;
}

void check_expansion(base_round& b)
{
    const std::int64_t numbers = std::max<std::int64_t>(2 * std::int64_t{b.meetings}, 1);
    b.rounds = static_cast<int>(
        std::min<std::int64_t>(b.rounds, std::max<std::int64_t>(most_numbers / numbers, 1)));
    static output out;
    open_kept_output(out);
    write_expansion(out, b);
    flush_output(out);

    const std::vector<std::string_view> lines = lines_of(out.kept);
    const std::int64_t rounds = std::max(b.rounds, 0);
    require(static_cast<std::int64_t>(lines.size()) == 4 + rounds,
            "not one line per round after the header");
    require(lines[2] == "1" && lines[3] == std::to_string(total_pairs(b)),
            "the header is not one group of A + B");
    if (rounds > 0)
        require(lines[4] == base_round_line(b), "round 1 is not the base round");
    // From one round to the next a rotating number x becomes x + 1, A becomes 1,
    // and a fixed number stays.
    std::vector<std::int64_t> before, after;
    for (std::size_t r = 4; r < lines.size(); ++r) {
        numbers_of(lines[r], after);
        require(after.size() == b.pairs.size(), "a round line does not hold 2T numbers");
        if (r > 4)
            for (std::size_t k = 0; k < after.size(); ++k)
                require(after[k] ==
                            (b.pairs[k] <= b.rotating ? before[k] % b.rotating + 1 : before[k]),
                        "a number does not move on as the rotation says");
        before.swap(after);
    }

    if (b.rotating >= 1 && b.fixed >= 0 && total_pairs(b) <= most_pairs) {
        static schedule s;
        input in = input_from_text(out.kept);
        read_schedule(in, s);  // any failure here is a broken invariant: not a suite message
        require(s.npairs == total_pairs(b) && s.info.ngroups == 1,
                "the schedule read back is not one group");
        require(peek_byte(in) == end_of_input, "the schedule read back leaves numbers unread");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    base_round b;
    bool read = false;
    try {
        input in = input_from_text(std::string_view(reinterpret_cast<const char*>(data), size));
        read_base_round(in, b);
        read = true;
    } catch (const fatal_error& failure) {
        require_suite_message(failure.message,
                              {"read_number", "number of groups(%d) should be between %d and %d",
                               "pair number in meeting data(%d) should be between %d and %d",
                               "base round of %d tables does not fit in memory"});
    }
    if (read) {
        try {
            check_expansion(b);
        } catch (const fatal_error& failure) {
            require(false, "the expansion of a base round that was read fails: " + failure.message);
        }
    }
    return 0;
}
