#include "pairopt/options.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/cli.h"
#include "common/subr.h"
#include "pairseat/levels.h"
#include "pairseat/roster.h"

namespace {

constexpr int most_seconds = 86400;
constexpr int most_jobs = 256;

// An option is a word that starts with a dash and no digit: -5 is a time limit
// with a sign, refused as no number in digits alone rather than as an unknown option.
bool is_option(std::string_view word)
{
    return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9');
}

// How an option that takes a whole number names it and checks it.
struct number_option {
    std::string_view flag;  // "--time"
    std::string_view unit;  // "seconds", in the message for a malformed value
    std::string_view name;  // "time limit", in the message for one out of range
    int low = 1;
    int high = 1;
};

// The value of an option that takes a whole number, written in digits alone.
int strict_number(const number_option& o, std::string_view text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        usage_error("pairopt", std::string(o.flag) + " wants a whole number of " +
                                   std::string(o.unit) + ", not \"" + std::string(text) + "\"");
    long long value = 0;
    const bool fits =
        std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
    if (!fits || value < o.low || value > o.high)
        usage_error("pairopt", range_message(o.name, text, o.low, o.high));
    return static_cast<int>(value);
}

constexpr number_option time_option{"--time", "seconds", "time limit", 1, most_seconds};
// The positional SECONDS, read as strictly as --time.
constexpr number_option seconds_argument{"SECONDS", "seconds", "time limit", 1, most_seconds};
constexpr number_option jobs_option{"--jobs", "threads", "jobs", 1, most_jobs};
// More moves than a roster has pairs allow no more than that.
constexpr number_option moves_option{"--moves", "pairs", "moves", 0,
                                     max_countries* max_country_pairs};
constexpr std::string_view keep_flag = "--keep";
constexpr std::string_view separate_flag = "--separate";

// The cores that the machine makes available, at least one and at most the
// most that --jobs takes.
int machine_cores()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp<unsigned>(cores, 1, most_jobs));
}

// Whether the word is the option, alone or as --option=VALUE.
bool names_option(std::string_view word, std::string_view flag)
{
    return word == flag ||
           (word.starts_with(flag) && word.size() > flag.size() && word[flag.size()] == '=');
}

// The text of the option at args[i], from its "=" or from the next word, which it
// then takes; given twice is an error.
std::string_view option_text(std::span<char* const> args, std::size_t& i, std::string_view flag,
                             std::string_view wants, bool& given, std::string_view twice)
{
    const std::string_view word = args[i];
    if (word == flag && i + 1 == args.size())
        usage_error("pairopt", std::string(flag) + " wants " + std::string(wants));
    if (given)
        usage_error("pairopt", twice);
    given = true;
    return word == flag ? std::string_view(args[++i]) : word.substr(flag.size() + 1);
}

// The value of the option at args[i] that takes a whole number.
int option_value(std::span<char* const> args, std::size_t& i, const number_option& o, bool& given,
                 std::string_view twice)
{
    const std::string wants = "a number of " + std::string(o.unit);
    return strict_number(o, option_text(args, i, o.flag, wants, given, twice));
}

}  // namespace

pairopt_options parse_options(std::span<char* const> args)
{
    pairopt_options o;
    o.jobs = machine_cores();
    std::vector<std::string_view> positional;
    bool timed = false, jobbed = false, kept = false, moved = false, separated = false;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        if (options_end || !is_option(word)) {
            positional.push_back(word);
        } else if (word == "--") {
            options_end = true;
        } else if (help_word(word) != help_request::none) {
            o.help = help_word(word);
            return o;
        } else if (names_option(word, time_option.flag)) {
            o.seconds = option_value(args, i, time_option, timed, "the time limit is given twice");
        } else if (names_option(word, jobs_option.flag)) {
            o.jobs = option_value(args, i, jobs_option, jobbed, "--jobs is given twice");
        } else if (names_option(word, keep_flag)) {
            o.keep = option_text(args, i, keep_flag, "a file", kept, "--keep is given twice");
        } else if (names_option(word, moves_option.flag)) {
            o.moves = option_value(args, i, moves_option, moved, "--moves is given twice");
        } else if (names_option(word, separate_flag)) {
            o.levels = parse_levels(option_text(args, i, separate_flag,
                                                levels_wanted.substr(levels_wanted.find("a list")),
                                                separated, "--separate is given twice"),
                                    "pairopt");
        } else {
            usage_error("pairopt", "unknown option " + std::string(word));
        }
    }
    if (moved && !kept)
        usage_error("pairopt", "--moves counts the pairs of an earlier numbering that may "
                               "change number: give that numbering with --keep FILE");
    // The count as it was before there were options: the program and SECONDS.
    bound_check(static_cast<int>(positional.size()) + 1, "argument count", 1, 2);
    if (!positional.empty()) {
        if (timed)
            usage_error("pairopt", "the time limit is given twice");
        o.seconds = strict_number(seconds_argument, positional[0]);
    }
    return o;
}
