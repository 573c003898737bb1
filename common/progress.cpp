#include "progress.h"

#include <algorithm>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

#include "output.h"
#include "score.h"

namespace {

// The escape sequence that clears from the cursor to the end of the line.
constexpr std::string_view clear_to_end = "\033[K";

// A status line is drawn over, never let wrap: a wrapped line could not be erased.
std::size_t terminal_width(int fd)
{
    winsize size{};
    if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return 80;
    return size.ws_col;
}

void draw(progress_line& p, std::string_view bytes)
{
    if (p.fd < 0) {
        p.kept += bytes;
        return;
    }
    // A status line is never worth failing the run for.
    write_whole(p.fd, bytes);
}

// "45s", "12m05s", "3h07m"
std::string duration_text(double seconds)
{
    const auto whole = static_cast<std::int64_t>(seconds);
    // Two digits by hand: GCC 12 at -O3 takes "0" + to_string for an overlapping copy.
    auto two = [](std::int64_t v) {
        return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    };
    if (whole < 60)
        return std::to_string(whole) + "s";
    if (whole < 3600)
        return std::to_string(whole / 60) + "m" + two(whole % 60) + "s";
    return std::to_string(whole / 3600) + "h" + two(whole / 60 % 60) + "m";
}

}  // namespace

void open_progress(progress_line& p, int fd)
{
    p = progress_line{};
    p.on = ::isatty(fd) == 1;
    p.fd = fd;
}

void open_kept_progress(progress_line& p)
{
    p = progress_line{};
    p.on = true;
}

void draw_progress(progress_line& p, const search_status& s, double seconds)
{
    if (!p.on)
        return;
    std::string text = status_text(s, seconds);
    if (p.fd >= 0)
        text.resize(std::min(text.size(), terminal_width(p.fd) - 1));
    // Not `= "\r"`: GCC 12 at -O3 takes that assignment for an overlapping copy.
    p.scratch.clear();
    p.scratch.push_back('\r');
    p.scratch += text;
    p.scratch += clear_to_end;
    draw(p, p.scratch);
    p.shown = true;
}

void erase_progress(progress_line& p)
{
    if (!p.shown)
        return;
    draw(p, "\r\033[K");
    p.shown = false;
}

std::string status_text(const search_status& s, double seconds)
{
    std::string text;
    if (s.tries > 0 || s.budget > 0)
        text = "try " + std::to_string(s.tries);
    if (s.budget > 0)
        text += " of " + std::to_string(s.budget) + " (" +
                std::to_string(s.tries * 100 / s.budget) + "%)";
    if (!text.empty())
        text += ", ";
    text += duration_text(seconds);
    if (s.limit > 0)
        text += " of " + duration_text(s.limit);
    if (s.found)
        text += ", best " + score_text({s.best_round, s.best_sum});
    if (s.bounded)
        text += ", bound " + score_text({s.bound_round, s.bound_sum});
    if (!s.phase.empty())
        text += ", " + s.phase;
    return text;
}
