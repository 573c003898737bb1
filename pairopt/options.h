// The command line of pairopt: the time limit, as the one positional SECONDS or
// as --time SECONDS, and --help and --version.
#pragma once

#include <span>

struct pairopt_options {
    int seconds = 60;  // the time limit of the search
    bool help = false;
    bool version = false;
};

// The options of the arguments after the program's name. The positional SECONDS
// is converted as the other programs convert a number (" +30s" is 30) and checked
// against 1..86400; --time SECONDS and --time=SECONDS take digits alone. An unknown
// option or a malformed value stops with a hint to --help.
pairopt_options parse_options(std::span<char* const> args);
