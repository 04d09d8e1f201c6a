#include "app/StartupWait.h"

#include <gtest/gtest.h>

namespace {

// A fake clock that advances by a fixed step at each pause.
struct FakeClock {
    std::uint32_t now;
    std::uint32_t step;
    int pauses = 0;
};

std::uint32_t WaitedMs(std::uint32_t start, std::uint32_t step)
{
    FakeClock clock{start, step};
    WaitSeconds(
        3, [&] { return clock.now; },
        [&] {
            clock.now += clock.step;
            ++clock.pauses;
        });
    return clock.now - start;
}

TEST(StartupWait, WaitsThreeSecondsWhereverTheCounterStands)
{
    EXPECT_EQ(WaitedMs(0, 10), 3000u);
    EXPECT_EQ(WaitedMs(123456, 10), 3000u);
    // The counter wraps during the wait: neither longer nor shorter.
    EXPECT_EQ(WaitedMs(0xFFFFFFFFu - 1500u, 10), 3000u);
    EXPECT_EQ(WaitedMs(0xFFFFFFFFu, 1), 3000u);
}

TEST(StartupWait, WholeSecondsByIntegerDivision)
{
    EXPECT_FALSE(SecondsPassed(1000, 3999, 3));
    EXPECT_TRUE(SecondsPassed(1000, 4000, 3));
    EXPECT_TRUE(SecondsPassed(0xFFFFF000u, 0xFFFFF000u + 3000u, 3));
}

} // namespace
