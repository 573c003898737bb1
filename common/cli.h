// What every program of the suite does the same way on its command line and at a
// terminal: --help and --version, the hint that it waits for standard input, the
// hint to --help in a usage error, and a warning line.
#pragma once

#include <string>
#include <string_view>

#include "output.h"

// The usage that --help writes, and the name --version gives.
struct program_help {
    std::string_view name;   // "pairseat"
    std::string_view usage;  // the whole text, each line ending with a line feed
};

// "pairseat 0.1.0\n": the name and the suite's one version number.
std::string version_line(std::string_view program);

// What a word of the command line asks for: exactly --help or --version, or neither.
enum class help_request { none, help, version };
help_request help_word(std::string_view word);

// Writes the usage, or the version line, for the request and flushes it; false,
// with nothing written, for none. The program then ends with status 0.
bool answer_help(help_request request, const program_help& help, output& out);

// The same for the first argument alone, for the programs whose other arguments
// keep their meaning whatever they are.
bool answer_help_or_version(int argc, char** argv, const program_help& help, output& out);

// Writes the usage, or the version line, and flushes it.
void write_help(const program_help& help, output& out);
void write_version(const program_help& help, output& out);

// Stops with "<what> (see PROGRAM --help)": an unknown option or a malformed value.
[[noreturn]] void usage_error(std::string_view program, std::string_view what);

// "PROGRAM: reading WHAT from the terminal; end it with Ctrl-D\n"
std::string terminal_hint(std::string_view program, std::string_view what);

// "PROGRAM: FILE is not read; redirect it: PROGRAM < FILE; reading WHAT ...": the
// hint when an argument names a file, as if the program would read it.
std::string terminal_hint(std::string_view program, std::string_view what, std::string_view file);

// The first of the arguments after the program's name that names a file that can
// be read (not a folder); empty when none does.
std::string readable_file_argument(int argc, const char* const* argv);

// Writes the terminal hint on standard error when fd, standard input, is a
// terminal: someone who starts a filter by hand would otherwise see it wait in
// silence. A file or a pipe gets no hint. With a file named, the hint says that
// it is not read and how to redirect it.
void hint_at_terminal(int fd, std::string_view program, std::string_view what,
                      std::string_view file = {});

// "Warning: <message>\n" on standard error; the run goes on.
void write_warning(std::string_view message);
