/*
 * Tests the condition before looking at the clock, so it runs at least once even with a zero
 * timeout; clock adjustments don't affect the steady deadline.
 */
#include "Wait.h"

#include <thread>

namespace e2e {

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
}

} // namespace e2e
