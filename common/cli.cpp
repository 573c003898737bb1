#include "cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "subr.h"

namespace {

// A line on standard error, written whole; a line that cannot be written is
// dropped, since a hint or a warning never fails the run.
void write_error_stream(std::string_view line)
{
    while (!line.empty()) {
        const ssize_t wrote = ::write(STDERR_FILENO, line.data(), line.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;
        line.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

}  // namespace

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

std::string terminal_hint(std::string_view program, std::string_view what, std::string_view file)
{
    if (file.empty())
        return terminal_hint(program, what);
    const std::string name(program);
    return name + ": " + std::string(file) + " is not read; redirect it: " + name + " < " +
           std::string(file) + "; " + terminal_hint(program, what).substr(name.size() + 2);
}

std::string readable_file_argument(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        struct stat info {};
        if (::stat(argv[i], &info) == 0 && S_ISREG(info.st_mode) && ::access(argv[i], R_OK) == 0)
            return argv[i];
    }
    return "";
}

void hint_at_terminal(int fd, std::string_view program, std::string_view what,
                      std::string_view file)
{
    if (::isatty(fd) == 1)
        write_error_stream(terminal_hint(program, what, file));
}

void write_warning(std::string_view message)
{
    write_error_stream("Warning: " + std::string(message) + "\n");
}
