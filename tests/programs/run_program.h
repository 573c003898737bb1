// Starts a built program of the suite the way a person or a pipeline does: its
// standard input from a file or a terminal, standard error on a pipe or the same
// terminal, standard output in a file or on a pipe or socket that nobody reads. The terminal
// is a pseudo-terminal whose far side the test reads and writes.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

struct run_setup {
    std::vector<std::string> args;  // the program's name first, as found in the build
    std::string input;              // standard input, unless it is the terminal
    bool input_terminal = false;
    bool input_pipe = false;  // `input` written on a pipe that stays open
    bool error_terminal = false;
    bool output_pipe = false;    // a pipe of one page, left unread, instead of a file
    bool output_socket = false;  // a socket of a few kB, left unread: unlike a pipe, it cannot grow
};

struct program_run {
    pid_t pid = -1;
    int terminal = -1;  // the far side of the terminal, or -1
    int error = -1;     // standard error's pipe, or -1 when it is the terminal
    int output = -1;    // standard output: the file, or the pipe's or the socket's far end
    int input = -1;     // while standard input is a pipe: its end to write, else -1
};

// The path of a built program.
std::string program_path(std::string_view name);

program_run start_program(const run_setup& setup);

// Bytes from fd until it ends or until `marker` has been read; gives up after
// `seconds`. A terminal whose program has gone ends with EIO, which counts as its end.
std::string read_until(int fd, std::string_view marker, double seconds);
inline std::string read_all(int fd, double seconds) { return read_until(fd, "", seconds); }

// The file standard output went to, whole.
std::string output_file(const program_run& run);

// The wait status, or -1 when the program is still running after `seconds`.
int wait_for(const program_run& run, double seconds);

// Ends a program that a failed test left running, and closes the descriptors.
void finish(program_run& run);
