// A try of the numbering allocates nothing: counted by replacing the global
// allocation functions of the test program with ones that count their calls. Apart
// from the numbering's other tests, since GCC takes the replaced delete for a
// mismatch wherever it sees an allocation of the library inlined beside it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "pairseat/numbering.h"
#include "tests/numbering_fields.h"
#include "tests/schedule_texts.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The library's nothrow form (a temporary buffer of std::stable_sort, say) must come
// from the same allocator as the delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(Numbering, ATryAllocatesNothing)
{
    std::vector<int> countries;
    for (int i = 0; i < 40; ++i)
        countries.push_back(i % 7 == 6 ? 10 + i : i % 5);
    for (const std::string& schedule_text : {two_group_text(20), round_robin_text(40)}) {
        auto f = read_field(schedule_text + roster_lines(countries));
        numbering_state t;
        start_numbering(t, f->sched, f->pairs, 4);
        score best = no_limit;
        const long before = allocations;
        for (int i = 0; i < 200; ++i) {
            const score made = numbering_try(t, best);
            if (score_beats(made, best))
                best = made;
        }
        EXPECT_EQ(allocations - before, 0);
        EXPECT_LT(best.round, no_limit.round);
    }
}
