/*
 * Sizes the search to its memory: usable bytes give a thread count and a share, and limits whose
 * sum exceeds a share shrink by one common factor.
 */
#include "pairopt/core/search_limits.h"

#include <algorithm>

namespace {

std::size_t scaled(std::size_t value, double factor)
{
    return static_cast<std::size_t>(static_cast<double>(value) * factor);
}

}  // namespace

std::size_t limited_bytes(const search_limits& limits)
{
    return limits.set_bytes + limits.memo_bytes + limits.window_bytes +
           limits.pass_states * pass_state_bytes;
}

std::size_t search_share(std::size_t usable, int jobs, std::size_t stack)
{
    const std::size_t stacks = static_cast<std::size_t>(std::max(jobs, 1)) * stack;
    // The cap at half keeps the unsigned subtraction from wrapping: 8 GiB with stacks of 2 GiB
    // gives 3 GiB, with stacks of 10 GiB 2 GiB.
    return (usable - std::min(stacks, usable / 2)) / 2;
}

int jobs_within(std::size_t usable, std::size_t stack, int asked)
{
    const std::size_t room = usable / 2 / std::max<std::size_t>(stack, 1);
    // The upper bound is raised to 1 because clamp needs it no lower than the lower one.
    return static_cast<int>(
        std::clamp<std::size_t>(room, 1, static_cast<std::size_t>(std::max(asked, 1))));
}

search_limits fit_to_memory(search_limits limits, std::size_t share)
{
    const std::size_t held = limited_bytes(limits);
    if (held <= share)
        return limits;
    // No division by zero: held exceeds share here.
    const double factor = static_cast<double>(share) / static_cast<double>(held);
    limits.set_bytes = scaled(limits.set_bytes, factor);
    limits.total_sets = scaled(limits.total_sets, factor);
    limits.class_sets = scaled(limits.class_sets, factor);
    limits.memo_bytes = scaled(limits.memo_bytes, factor);
    limits.window_bytes = scaled(limits.window_bytes, factor);
    limits.pass_states = scaled(limits.pass_states, factor);
    return limits;
}
