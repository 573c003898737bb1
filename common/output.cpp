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
    const int cause = write_whole(out.fd, std::string_view(out.buf, out.used));
    out.used = 0;  // on a failure the bytes are lost; nothing is retried
    if (cause != 0)
        error(std::string("cannot write standard output: ") + std::strerror(cause));
}

int write_whole(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return wrote < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}
