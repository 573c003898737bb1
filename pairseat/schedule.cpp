#include "schedule.h"

#include <climits>
#include <string>
#include <utility>

#include "common/subr.h"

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

int read_schedule_header(input& in, sch_info& info)
{
    info.rounds = read_number(in);
    info.meetings = read_number(in);
    info.ngroups = read_number(in);
    return read_group_sizes(in, info);
}

// The list grows only with what the input holds, unlike the n x n table.
schedule_meetings read_schedule_meetings(input& in)
{
    std::vector<std::int32_t> numbers;
    schedule_meetings m = read_schedule_each(in, [&](int, int a, int b) {
        numbers.push_back(a);
        numbers.push_back(b);
    });
    m.numbers = std::move(numbers);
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
