#include "options.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "common/cli.h"
#include "common/subr.h"

namespace {

constexpr int most_seconds = 86400;

// An option is a word that starts with a dash and no digit: -5 is a (negative)
// time limit, as it always was, and refused for its range.
bool is_option(std::string_view word)
{
    return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9');
}

// The value of --time: whole seconds, 1..86400, written in digits alone.
int strict_seconds(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        usage_error("pairopt",
                    "--time wants a whole number of seconds, not \"" + std::string(text) + "\"");
    long long seconds = 0;
    const bool fits =
        std::from_chars(text.data(), text.data() + text.size(), seconds).ec == std::errc{};
    if (!fits || seconds < 1 || seconds > most_seconds)
        usage_error("pairopt", "time limit(" + std::string(text) + ") should be between 1 and " +
                                   std::to_string(most_seconds));
    return static_cast<int>(seconds);
}

}  // namespace

pairopt_options parse_options(std::span<char* const> args)
{
    pairopt_options o;
    std::vector<std::string_view> positional;
    bool timed = false, options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        if (options_end || !is_option(word)) {
            positional.push_back(word);
        } else if (word == "--") {
            options_end = true;
        } else if (word == "--help" || word == "--version") {
            o.help = word == "--help";
            o.version = !o.help;
            return o;
        } else if (word == "--time" || word.starts_with("--time=")) {
            if (word == "--time" && i + 1 == args.size())
                usage_error("pairopt", "--time wants a number of seconds");
            if (timed)
                usage_error("pairopt", "the time limit is given twice");
            o.seconds =
                strict_seconds(word == "--time" ? std::string_view(args[++i]) : word.substr(7));
            timed = true;
        } else {
            usage_error("pairopt", "unknown option " + std::string(word));
        }
    }
    // The count as it was before there were options: the program and SECONDS.
    bound_check(static_cast<int>(positional.size()) + 1, "argument count", 1, 2);
    if (!positional.empty()) {
        if (timed)
            usage_error("pairopt", "the time limit is given twice");
        o.seconds = bound_check(decimal_value(positional[0]), "time limit", 1, most_seconds);
    }
    return o;
}
