/*
 * Answers the two informational options and words the messages the programs share. A word of the
 * command line becomes a help_request, which answer_help turns into text on the caller's output,
 * flushed at once. Hints and warnings bypass that buffer and go straight to standard error, while
 * a usage error leaves through error and does not come back.
 */
#include "cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include "subr.h"

std::string version_line(std::string_view program)
{
    return std::string(program) + " " + SUITE_VERSION + "\n";
}

help_request help_word(std::string_view word)
{
    if (word == "--help")
        return help_request::help;
    if (word == "--version")
        return help_request::version;
    return help_request::none;
}

bool answer_help(help_request request, const program_help& help, output& out)
{
    if (request == help_request::none)
        return false;
    (request == help_request::help ? write_help : write_version)(help, out);
    return true;
}

bool answer_help_or_version(int argc, char** argv, const program_help& help, output& out)
{
    // The count is tested first, so argv[1] is not looked at when the program was started without
    // arguments.
    return argc >= 2 && answer_help(help_word(argv[1]), help, out);
}

void write_help(const program_help& help, output& out)
{
    put_text(out, help.usage);
    flush_output(out);
}

void write_version(const program_help& help, output& out)
{
    put_text(out, version_line(help.name));
    flush_output(out);
}

void usage_error(std::string_view program, std::string_view what)
{
    error(std::string(what) + " (see " + std::string(program) + " --help)");
}

std::string terminal_hint(std::string_view program, std::string_view what)
{
    return std::string(program) + ": reading " + std::string(what) +
           " from the terminal; end it with Ctrl-D\n";
}

std::string terminal_hint(std::string_view program, std::string_view what, std::string_view file)
{
    if (file.empty())
        return terminal_hint(program, what);
    const std::string name(program);
    // The shorter hint begins with the program's name and ": ", which this line has already said.
    // Dropping name.size() + 2 characters, 10 for "pairseat", leaves "reading ...".
    return name + ": " + std::string(file) + " is not read; redirect it: " + name + " < " +
           std::string(file) + "; " + terminal_hint(program, what).substr(name.size() + 2);
}

std::string readable_file_argument(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file counts. An option word that
        // names no file fails here and the loop moves on.
        if (::stat(argv[i], &info) == 0 && S_ISREG(info.st_mode) && ::access(argv[i], R_OK) == 0)
            return argv[i];
    }
    return "";
}

void hint_at_terminal(int fd, std::string_view program, std::string_view what,
                      std::string_view file)
{
    if (::isatty(fd) == 1)
        write_whole(STDERR_FILENO, terminal_hint(program, what, file));
}

void write_warning(std::string_view message)
{
    write_whole(STDERR_FILENO, "Warning: " + std::string(message) + "\n");
}
