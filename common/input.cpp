/*
 * Sets up an input over a descriptor or a text, and refills it when peek_byte finds its bytes used
 * up.
 */
#include "input.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr std::size_t chunk_size = std::size_t{64} * 1024;

}  // namespace

input input_from_fd(int fd)
{
    input in;
    in.fd = fd;
    return in;
}

input input_from_text(std::string_view text)
{
    input in;
    in.bytes.assign(text);
    return in;
}

int refill_input(input& in)
{
    if (in.fd < 0)
        return end_of_input;
    in.bytes.resize(chunk_size);
    in.pos = 0;
    for (;;) {
        ssize_t got = ::read(in.fd, in.bytes.data(), chunk_size);
        if (got > 0) {
            in.bytes.resize(static_cast<std::size_t>(got));
            // Through unsigned char a byte 0xFF becomes 255; as a signed char it would be -1, the
            // same as end_of_input.
            return static_cast<unsigned char>(in.bytes[0]);
        }
        if (got < 0 && errno == EINTR)
            continue;
        // The end of the input, or a read that failed: nothing more will come.
        in.bytes.clear();
        // Later calls now return at the top without reading again.
        in.fd = -1;
        return end_of_input;
    }
}
