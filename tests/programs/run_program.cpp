/*
 * Runs a program as a child process with its standard streams on descriptors the test holds, so
 * that a test can feed it, signal it and watch it from outside. A run begins in start_program,
 * whose record carries the process id and the test's ends of the streams to the functions that
 * read and wait. Reads and waits have deadlines, so a silent or stuck program fails a test instead
 * of hanging it. A run closes with finish, which reaps what is left.
 */
#include "tests/programs/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

using steady = std::chrono::steady_clock;

int temporary_file(const std::string& contents)
{
    char name[] = "/tmp/program_tests.XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        throw std::runtime_error("no temporary file");
    // The file lives on through its descriptor alone, so nothing is left in /tmp however the test
    // ends.
    unlink(name);
    if (write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
        throw std::runtime_error("cannot write a temporary file");
    // The child shares this file offset: without the rewind it would start reading at the end and
    // find no input.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// A terminal of 80 columns that neither echoes what the test types nor turns line
// feeds into carriage returns and line feeds: its far side reads the bytes the
// program wrote. Lines are still edited, so Ctrl-D ends the input.
void open_terminal(int& far, int& near)
{
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    if (openpty(&far, &near, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("no pseudo-terminal");
    termios mode{};
    tcgetattr(near, &mode);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(near, TCSANOW, &mode);
}

[[noreturn]] void exec_program(const run_setup& setup, int in, int out, int err)
{
    setsid();
    // The copies made by dup2 do not inherit close-on-exec, so the program keeps 0, 1 and 2 while
    // the pipe ends behind them close at execv.
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
        _exit(127);
    std::vector<char*> argv;
    const std::string path = program_path(setup.args[0]);
    argv.push_back(const_cast<char*>(path.c_str()));
    for (std::size_t i = 1; i < setup.args.size(); ++i)
        argv.push_back(const_cast<char*>(setup.args[i].c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and buffered output copied from
    // the test process.
    _exit(127);
}

// Standard output's pipe or socket, [far, near], when the setup asks for one;
// -1s for a file. The program may grow its pipe; a socket stays as it is.
void open_output_stream(const run_setup& setup, int (&ends)[2])
{
    if (setup.output_pipe) {
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        fcntl(ends[1], F_SETPIPE_SZ, 4096);
    } else if (setup.output_socket) {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            throw std::runtime_error("no socket");
        const int room = 1;  // the least the system allows, about 4 kB
        setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    }
}

}  // namespace

std::string program_path(std::string_view name) { return PROGRAM_DIR "/" + std::string(name); }

program_run start_program(const run_setup& setup)
{
    program_run run;
    int near = -1;
    if (setup.input_terminal || setup.error_terminal)
        open_terminal(run.terminal, near);
    int in_pipe[2] = {-1, -1};
    if (setup.input_pipe && pipe2(in_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    const int in = setup.input_terminal ? near
                   : setup.input_pipe   ? in_pipe[0]
                                        : temporary_file(setup.input);
    int err_pipe[2] = {-1, -1};
    if (!setup.error_terminal && pipe2(err_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    int out_stream[2] = {-1, -1};
    open_output_stream(setup, out_stream);
    const bool stream = out_stream[0] >= 0;
    const int out = stream ? out_stream[1] : temporary_file("");
    const int err = setup.error_terminal ? near : err_pipe[1];
    run.pid = fork();
    if (run.pid == 0)
        exec_program(setup, in, out, err);
    // A reader sees the end of a pipe only once every write end is closed, the test's own copy
    // included. With terminal input, in is the same descriptor as near and must not be closed
    // twice.
    for (int fd : {near, err_pipe[1], setup.input_terminal ? -1 : in})
        if (fd >= 0)
            close(fd);
    if (stream)
        close(out_stream[1]);
    run.output = stream ? out_stream[0] : out;
    run.error = err_pipe[0];
    if (setup.input_pipe) {
        // This end stays open after the write, so the program waits for more input instead of
        // seeing its end.
        run.input = in_pipe[1];
        if (write(run.input, setup.input.data(), setup.input.size()) < 0)
            throw std::runtime_error("cannot write standard input");
    }
    return run;
}

// Returns all bytes read so far, which may run past the marker; an empty marker reads to the end
// of the stream or the deadline. The search covers everything gathered, so a marker split between
// two reads is still found.
std::string read_until(int fd, std::string_view marker, double seconds)
{
    std::string bytes;
    const auto end = steady::now() + std::chrono::duration<double>(seconds);
    while (marker.empty() || bytes.find(marker) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - steady::now()).count();
        pollfd ready{fd, POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0)
            break;
        char buf[4096];
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string output_file(const program_run& run)
{
    // The offset is shared with the program's standard output, so moving it while the program
    // still writes would misplace its next bytes.
    lseek(run.output, 0, SEEK_SET);
    return read_all(run.output, 10);
}

// Gives the raw waitpid status, to be taken apart with WIFEXITED and the like, or -1 if the
// program still runs at the deadline.
int wait_for(const program_run& run, double seconds)
{
    const auto end = steady::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(run.pid, &status, WNOHANG) == 0) {
        if (steady::now() > end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

void finish(program_run& run)
{
    // Zero means still running. A child that wait_for has reaped gives -1 here, so no signal goes
    // to a process id that may have been reused.
    if (run.pid > 0 && waitpid(run.pid, nullptr, WNOHANG) == 0) {
        kill(run.pid, SIGKILL);
        waitpid(run.pid, nullptr, 0);
    }
    for (int* fd : {&run.terminal, &run.error, &run.output, &run.input})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    run.pid = -1;
}
