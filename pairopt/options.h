// The command line of pairopt: the time limit, as the one positional SECONDS or
// as --time SECONDS, the threads of the search (--jobs N), an earlier numbering to
// keep (--keep FILE, --moves M), the levels by which pairs are kept apart
// (--separate LIST), and --help and --version.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/cli.h"

struct pairopt_options {
    int seconds = 60;  // the time limit of the search
    int jobs = 1;      // threads of the search; parse_options sets the machine's cores
    std::optional<std::string> keep;  // the earlier numbering whose numbers the pairs keep
    int moves = 0;                    // kept pairs that may change number
    std::vector<std::string> levels{"country"};  // --separate: what keeps pairs apart, in order
    help_request help = help_request::none;      // --help or --version: nothing else is done
};

// The options of the arguments after the program's name. The time limit, as the
// positional SECONDS, --time SECONDS or --time=SECONDS, takes digits alone, 1 to
// 86400, as do --jobs N and --jobs=N (1..256, default the cores the machine has):
// a director who types 1.5 or 1e3 is told, not given a second. --keep FILE (or
// --keep=FILE) names the earlier numbering; --moves M (0..2500, the most pairs a
// roster holds) needs it. --separate LIST (or --separate=LIST) names the levels
// (parse_levels). An unknown option or a malformed value stops with a hint
// to --help that shows what was typed.
pairopt_options parse_options(std::span<char* const> args);
