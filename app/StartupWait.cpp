/*
 * Polls the tick count between pauses; zero seconds returns without pausing.
 */
#include "app/StartupWait.h"

void WaitSeconds(std::uint32_t seconds, const std::function<std::uint32_t()> &tick, const std::function<void()> &pause)
{
    const std::uint32_t start = tick();
    while (!SecondsPassed(start, tick(), seconds))
        pause();
}
