#include "cli.h"

#include <unistd.h>

#include "subr.h"

std::string version_line(std::string_view program)
{
    return std::string(program) + " " + SUITE_VERSION + "\n";
}

bool answer_help_or_version(int argc, char** argv, const program_help& help, output& out)
{
    if (argc < 2)
        return false;
    const std::string_view first = argv[1];
    if (first == "--help")
        write_help(help, out);
    else if (first == "--version")
        write_version(help, out);
    else
        return false;
    return true;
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

void hint_at_terminal(int fd, std::string_view program, std::string_view what)
{
    if (::isatty(fd) == 1)
        write_whole(STDERR_FILENO, terminal_hint(program, what));
}

void write_warning(std::string_view message)
{
    write_whole(STDERR_FILENO, "Warning: " + std::string(message) + "\n");
}
