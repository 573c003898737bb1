/*
 * Points an output at a descriptor or at its kept string, and empties the buffer there when the
 * put functions need room or a caller flushes.
 */
#include "output.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "subr.h"

void open_output(output& out, int fd)
{
    out.fd = fd;
    out.kept.clear();
    out.used = 0;
}

void open_kept_output(output& out) { open_output(out, -1); }

void flush_output(output& out)
{
    if (out.fd < 0) {
        out.kept.append(out.buf, out.used);
        out.used = 0;
        return;
    }
    std::size_t done = 0;
    while (done < out.used) {
        ssize_t wrote = ::write(out.fd, out.buf + done, out.used - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // Saved before later calls can change errno; a write of 0 bytes sets none, so EIO
            // stands in.
            int cause = wrote < 0 ? errno : EIO;
            out.used = 0;  // the bytes are lost; nothing is retried
            error(std::string("cannot write standard output: ") + std::strerror(cause));
        }
        done += static_cast<std::size_t>(wrote);
    }
    out.used = 0;
}
