// Standard input, or a text handed over by a test or a fuzzer, read one byte at a
// time with one byte of look-ahead: the readers of the suite take a number or a
// line and leave the next byte unread for whoever reads next.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr int end_of_input = -1;

struct input {
    int fd = -1;        // descriptor still to be read; -1 when all bytes are in `bytes`
    std::string bytes;  // bytes read from the source; those from `pos` on are unread
    std::size_t pos = 0;
};

// Reads the descriptor in chunks, as far as the readers ask for.
input input_from_fd(int fd);
// Holds the whole text; its end is the end of the input.
input input_from_text(std::string_view text);

// Fetches the next chunk from the descriptor; returns its first byte or end_of_input.
// A failed read counts as the end of the input.
int refill_input(input& in);

// The next byte, left unread, or end_of_input.
inline int peek_byte(input& in)
{
    if (in.pos < in.bytes.size())
        return static_cast<unsigned char>(in.bytes[in.pos]);
    return refill_input(in);
}

// Takes the byte that peek_byte has just shown.
inline void skip_byte(input& in) { ++in.pos; }
