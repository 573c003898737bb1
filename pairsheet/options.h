// The command line of pairsheet: which sheets to write, or --help, --version.
#pragma once

#include <string>
#include <vector>

#include "common/cli.h"
#include "pairseat/levels.h"

struct sheet_options {
    help_request help = help_request::none;  // --help or --version: nothing else is done
    bool names = false;   // every player by name, with pair number and first table
    bool rounds = false;  // the round lists; also what is written when nothing is chosen
    bool tables = false;
    bool pairs = false;
    bool countries = false;
    bool check = false;
    bool csv = false;
    bool html = false;
    std::string title;  // the event, date or session; empty for none
    // --separate LIST: the levels of --countries, in order of priority.
    std::vector<std::string> levels = default_levels();
    bool separate = false;  // --separate was given
};

// Reads the arguments after the program name. An unknown option, an operand or a
// choice that does not combine stops with a message that ends in
// " (see pairsheet --help)".
sheet_options parse_options(int argc, const char* const* argv);
