#include "schedule.h"

#include <climits>
#include <string>
#include <utility>

#include "subr.h"

namespace {

// Group sizes are read one by one, so that a header announcing two billion groups
// costs nothing until their sizes are really there; a negative size, or a total
// beyond 32 bits, has no range of pair numbers and is refused at once.
int read_group_sizes(input& in, sch_info& info)
{
    long long total = 0;
    for (int g = 0; g < info.ngroups; ++g) {
        int size = bound_check(read_number(in), "group size", 0, INT_MAX);
        total += size;
        if (total > INT_MAX)
            error("group sizes add up to more than " + std::to_string(INT_MAX) + " pairs");
        info.groupsize.push_back(size);
    }
    return static_cast<int>(total);
}

// Reads the rounds into a list of meetings, two pair numbers each, in input order.
// The list grows only with what the input holds, unlike the n x n table.
std::vector<std::int32_t> read_meetings(input& in, const sch_info& info, int npairs)
{
    std::vector<std::int32_t> numbers;
    if (info.meetings <= 0)
        return numbers;  // rounds without meetings read nothing
    for (int r = 1; r <= info.rounds; ++r) {
        for (int m = 0; m < info.meetings; ++m) {
            numbers.push_back(
                bound_check(read_number(in), "pair number in meeting data", 1, npairs));
            numbers.push_back(
                bound_check(read_number(in), "pair number in meeting data", 1, npairs));
        }
        // Puts the input past the rest of the last round line, so that the roster
        // reading starts at its first line; between rounds it changes nothing.
        read_line(in);
    }
    return numbers;
}

// Allocates the table zero-filled; zero-filled pages of a large table are only
// mapped, not touched, until a meeting writes them.
template <typename cell>
cell* new_table(const schedule& s)
{
    const std::size_t n = static_cast<std::size_t>(s.npairs);
    void* cells = std::calloc(n * n, sizeof(cell));
    if (cells == nullptr)
        error("meeting table of " + std::to_string(s.npairs) + " pairs does not fit in memory");
    return static_cast<cell*>(cells);
}

template <typename cell>
void fill_cells(cell* table, const schedule& s, const std::vector<std::int32_t>& numbers)
{
    const std::size_t n = static_cast<std::size_t>(s.npairs);
    const std::size_t per_round = 2 * static_cast<std::size_t>(s.info.meetings);
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        // A couple that meets in several rounds keeps the latest of them.
        const auto round = static_cast<cell>(i / per_round + 1);
        const auto a = static_cast<std::size_t>(numbers[i] - 1);
        const auto b = static_cast<std::size_t>(numbers[i + 1] - 1);
        table[b * n + a] = round;
        table[a * n + b] = round;
    }
}

void fill_meeting_table(schedule& s, const std::vector<std::int32_t>& numbers)
{
    if (s.npairs == 0)
        return;
    if (s.info.rounds <= narrow_rounds) {
        s.narrow_meet.reset(new_table<std::int16_t>(s));
        fill_cells(s.narrow_meet.get(), s, numbers);
    } else {
        s.wide_meet.reset(new_table<std::int32_t>(s));
        fill_cells(s.wide_meet.get(), s, numbers);
    }
}

}  // namespace

schedule_meetings read_schedule_meetings(input& in)
{
    schedule_meetings m;
    m.info.rounds = read_number(in);
    m.info.meetings = read_number(in);
    m.info.ngroups = read_number(in);
    m.npairs = read_group_sizes(in, m.info);
    m.numbers = read_meetings(in, m.info, m.npairs);
    // Skipping white space again changes nothing after a round, and puts the
    // input at the roster also when the rounds hold no meeting at all.
    read_line(in);
    return m;
}

void read_schedule(input& in, schedule& s)
{
    s = schedule{};
    schedule_meetings m = read_schedule_meetings(in);
    s.info = std::move(m.info);
    s.npairs = m.npairs;
    fill_meeting_table(s, m.numbers);
}
