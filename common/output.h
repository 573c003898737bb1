// The buffered writer behind standard output: numbers go straight into the buffer
// as decimal digits, with no format string to interpret, since a generator writes
// millions of them. A write that fails is a fatal error, never a silent success.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct output {
    static constexpr std::size_t capacity = std::size_t{64} * 1024;
    int fd = -1;           // descriptor written to; -1 keeps everything in `kept`
    std::string kept;      // all bytes written, when fd is -1 (tests, fuzzers)
    std::size_t used = 0;  // bytes waiting in buf
    char buf[capacity];
};

// A writer to the descriptor, such as standard output.
void open_output(output& out, int fd);
// A writer that keeps its bytes in out.kept.
void open_kept_output(output& out);

// Hands the buffered bytes on; stops with an error when the descriptor refuses them.
void flush_output(output& out);

// Writes all of `bytes` on fd, again after a write that a signal interrupted: 0,
// or the cause (an errno value) when the descriptor refuses them. Every writer of
// the suite goes through it, standard output and the lines on standard error alike.
int write_whole(int fd, std::string_view bytes);

// Hands the buffered bytes and then `bytes` on, and grows a pipe first to hold
// them all beside what it holds, so that a reader that does not read leaves the
// program waiting in no write with only part of them out. A descriptor that is
// no pipe, or a pipe that may not grow so far, takes them as they come.
void write_at_once(output& out, std::string_view bytes);

inline void put_char(output& out, char c)
{
    if (out.used == output::capacity)
        flush_output(out);
    out.buf[out.used++] = c;
}

inline void put_text(output& out, std::string_view text)
{
    // Names and labels go in whole, a buffer's room at a time.
    while (!text.empty()) {
        if (out.used == output::capacity)
            flush_output(out);
        const std::size_t room = std::min(output::capacity - out.used, text.size());
        std::memcpy(out.buf + out.used, text.data(), room);
        out.used += room;
        text.remove_prefix(room);
    }
}

// Writes the decimal form of value, with a minus sign when it is negative.
inline void put_number(output& out, std::int64_t value)
{
    constexpr std::size_t widest = 20;  // the digits of -2^63 and its sign
    if (output::capacity - out.used < widest)
        flush_output(out);
    char* at = out.buf + out.used;
    // Pair numbers and rounds take the shorter unsigned 32-bit conversion.
    char* end = value >= 0 && value <= UINT32_MAX
                    ? std::to_chars(at, at + widest, static_cast<std::uint32_t>(value)).ptr
                    : std::to_chars(at, at + widest, value).ptr;
    out.used += static_cast<std::size_t>(end - at);
}
