#include "output.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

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

namespace {

// Grows the pipe at fd, if it is one, to hold `bytes` beside its unread ones.
// The pipe keeps whole pages: the last page of the unread bytes and of every
// write may be part-filled, hence the slack.
void make_room(int fd, std::size_t bytes)
{
#ifdef F_SETPIPE_SZ
    const int size = ::fcntl(fd, F_GETPIPE_SZ);
    int unread = 0;
    if (size < 0 || ::ioctl(fd, FIONREAD, &unread) != 0)
        return;
    constexpr std::size_t slack = std::size_t{4} * 4096;
    const std::size_t wanted = static_cast<std::size_t>(unread) + bytes + slack;
    if (wanted > static_cast<std::size_t>(size) && wanted <= INT_MAX)
        ::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(wanted));  // refused past the system's most
#else
    (void)fd;
    (void)bytes;
#endif
}

}  // namespace

void write_at_once(output& out, std::string_view bytes)
{
    if (out.fd >= 0)
        make_room(out.fd, out.used + bytes.size());
    put_text(out, bytes);
    flush_output(out);
}
