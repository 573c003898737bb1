// The command line of pairopt: the time limit, as the one positional SECONDS or
// as --time SECONDS, the threads of the search (--jobs N), and --help and --version.
#pragma once

#include <span>

#include "common/cli.h"

struct pairopt_options {
    int seconds = 60;  // the time limit of the search
    int jobs = 1;      // threads of the search; parse_options sets the machine's cores
    help_request help = help_request::none;  // --help or --version: nothing else is done
};

// The options of the arguments after the program's name. The positional SECONDS
// is converted as the other programs convert a number (" +30s" is 30) and checked
// against 1..86400; --time SECONDS and --time=SECONDS take digits alone, as do
// --jobs N and --jobs=N (1..256, default the cores the machine has). An unknown
// option or a malformed value stops with a hint to --help.
pairopt_options parse_options(std::span<char* const> args);
