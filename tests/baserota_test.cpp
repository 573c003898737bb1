#include "generators/baserota.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/subr.h"
#include "generators/fullrota.h"
#include "pairseat/schedule.h"
#include "tests/fatal_matcher.h"
#include "tests/schedule_texts.h"

namespace {

std::string expansion_text(const std::string& input_text)
{
    base_round b;
    input in = input_from_text(input_text);
    read_base_round(in, b);
    return written_text([&b](output& out) { write_expansion(out, b); });
}

}  // namespace

TEST(Baserota, TheRoundRobinBaseRoundGivesTheRoundRobin)
{
    for (int pairs : {2, 4, 6, 8, 10, 20, 50, 100, 256}) {
        SCOPED_TRACE("pairs " + std::to_string(pairs));
        std::string header = std::to_string(pairs - 1) + ' ' + std::to_string(pairs / 2) + " 2 " +
                             std::to_string(pairs - 1) + " 1\n";
        for (int x : round_robin_base(pairs))
            header += std::to_string(x) + ' ';
        EXPECT_EQ(expansion_text(header), round_robin_text(pairs));
    }
}

TEST(Baserota, ATwoGroupScheduleGivesItsFirstRoundOnly)
{
    for (int n : {4, 5, 17, 100}) {
        SCOPED_TRACE("group size " + std::to_string(n));
        const std::string text = two_group_text(n);
        base_round b;
        input in = input_from_text(text);
        read_base_round(in, b);
        EXPECT_EQ(b.rounds, n % 2 == 0 ? n - 1 : n);
        EXPECT_EQ(b.meetings, n);
        EXPECT_EQ(b.rotating, n);
        EXPECT_EQ(b.fixed, n);
        std::vector<int> first_round;
        for (int j = 1; j <= n; ++j) {
            first_round.push_back(j);
            first_round.push_back(n + j);
        }
        EXPECT_EQ(b.pairs, first_round);
        // The input stands just after the last number of round 1: the rest is unread.
        // The first blank before a line feed ends round 1: header lines have none.
        const std::size_t after_round_one = text.find(" \n");
        EXPECT_EQ(in.bytes.substr(in.pos), text.substr(after_round_one));
    }
}

TEST(Baserota, EveryFixedPairMeetsEveryRotatingPairInTurn)
{
    // Rotating group 1..7, fixed 8..10 at tables 1, 2 and 4; tables 3 and 5 hold two
    // rotating numbers each, 4 and 2 apart, so that their couples differ. A fixed pair y that meets
    // x in round 1 meets x + rho - 1 (modulo 7) in round rho, and meetings of rotating pairs keep
    // their difference.
    const std::string text = expansion_text("14 5 2 7 3  8 1  2 9  3 7  10 5  4 6");
    schedule s;
    input in = input_from_text(text);
    read_schedule(in, s);
    for (int rho = 1; rho <= 14; ++rho) {
        const auto rotated = [rho](int x) { return (x - 1 + rho - 1) % 7 + 1; };
        // Round rho + 7 repeats round rho, so the table keeps the later round.
        const int latest = rho <= 7 ? rho + 7 : rho;
        EXPECT_EQ(play_in_round(s, 8, rotated(1)), latest);
        EXPECT_EQ(play_in_round(s, 9, rotated(2)), latest);
        EXPECT_EQ(play_in_round(s, 10, rotated(5)), latest);
        EXPECT_EQ(play_in_round(s, rotated(3), rotated(7)), latest);
        EXPECT_EQ(play_in_round(s, rotated(4), rotated(6)), latest);
    }
    for (int y : {8, 9, 10})
        for (int z : {8, 9, 10})
            EXPECT_EQ(play_in_round(s, y, z), 0);
}

TEST(Baserota, TheScheduleReaderAcceptsEveryExpansionOfSoundGroups)
{
    // A >= 1 and B >= 0: every number written lies in 1..A + B.
    for (int a = 1; a <= 6; ++a)
        for (int b = 0; b <= 3; ++b) {
            const int npairs = a + b;
            std::string text =
                "9 " + std::to_string(npairs) + " 2 " + std::to_string(a) + ' ' + std::to_string(b);
            for (int k = 0; k < 2 * npairs; ++k)
                text += ' ' + std::to_string(k % npairs + 1);
            schedule s;
            input in = input_from_text(expansion_text(text));
            read_schedule(in, s);
            EXPECT_EQ(s.npairs, npairs);
            EXPECT_EQ(s.info.groupsize, std::vector<int>{npairs});
        }
}

TEST(Baserota, ANegativeFixedGroupWritesNumbersTheReaderRefuses)
{
    schedule s;
    input in = input_from_text(expansion_text("3 1 2 5 -2 1 3"));
    EXPECT_FATAL(read_schedule(in, s), "pair number in meeting data(4) should be between 1 and 3");
}

TEST(Baserota, StoresNoMoreThanTheInputHoldsOrTheHeaderAnnounces)
{
    // Two billion tables announced, three given: the table is not sized by the header.
    base_round b;
    input in = input_from_text("1 2000000000 2 3 3  1 4 2 5 3 6");
    EXPECT_FATAL(read_base_round(in, b), "read_number");
    EXPECT_EQ(b.pairs.size(), 6u);
    EXPECT_LE(b.pairs.capacity(), 4096u);

    input small = input_from_text("1 3 2 3 3  1 4 2 5 3 6");
    read_base_round(small, b);
    EXPECT_EQ(b.pairs.capacity(), 6u);
}

#if defined(__SANITIZE_ADDRESS__)
#define ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ADDRESS_SANITIZER 1
#endif
#endif

#ifndef ADDRESS_SANITIZER
namespace {

// Feeds a base round of a billion tables through a pipe, with the address space
// limited to some 64 MiB more than is in use, and writes the message that stops it.
[[noreturn]] void read_base_round_beyond_memory()
{
    int ends[2];
    if (pipe(ends) != 0)
        _exit(2);
    std::thread writer([fd = ends[1]] {
        const std::string header = "1 1000000000 2 1 1\n";
        if (write(fd, header.data(), header.size()) < 0)
            return;
        std::string chunk;
        for (int i = 0; i < 32 * 1024; ++i)
            chunk += "1 ";
        while (write(fd, chunk.data(), chunk.size()) > 0) {
        }
    });
    writer.detach();
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t in_use = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{in_use + (64u << 20), in_use + (64u << 20)};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        _exit(2);
    try {
        base_round b;
        input in = input_from_fd(ends[0]);
        read_base_round(in, b);
    } catch (const fatal_error& failure) {
        std::fprintf(stderr, "Error: %s\n", failure.message.c_str());
        _exit(1);
    }
    _exit(0);
}

}  // namespace

TEST(BaserotaDeathTest, RefusesABaseRoundThatCannotBeStored)
{
    EXPECT_EXIT(read_base_round_beyond_memory(), testing::ExitedWithCode(1),
                "^Error: base round of 1000000000 tables does not fit in memory\n$");
}
#else
TEST(BaserotaDeathTest, RefusesABaseRoundThatCannotBeStored)
{
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
}
#endif
