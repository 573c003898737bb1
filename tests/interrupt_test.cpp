// The interrupt handler: the first SIGINT or SIGTERM only raises the flag; the
// same request sent twice at once (timeout signals the program, then its process
// group) is one request; a second request later ends the process.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "common/interrupt.h"

TEST(InterruptDeathTest, TheFirstSignalRaisesTheFlagAndAnEchoIsTheSameRequest)
{
    EXPECT_EXIT(
        {
            catch_interrupts();
            std::raise(SIGTERM);
            std::raise(SIGTERM);  // timeout's second copy, moments later
            std::_Exit(interrupt_signal == SIGTERM ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(InterruptDeathTest, ASecondRequestEndsTheProcessAtOnce)
{
    EXPECT_EXIT(
        {
            catch_interrupts();
            std::raise(SIGINT);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}
