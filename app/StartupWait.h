#pragma once
// The start-up pause: wait, processing nothing, until whole seconds have
// passed by a 32-bit millisecond tick count. Unsigned subtraction keeps the
// wait right when the counter wraps.

#include <cstdint>
#include <functional>

inline bool SecondsPassed(std::uint32_t start, std::uint32_t now, std::uint32_t seconds)
{
    return (now - start) / 1000u >= seconds;
}

// Sleeps in short steps through `pause` so that the wait costs no CPU.
void WaitSeconds(std::uint32_t seconds, const std::function<std::uint32_t()> &tick, const std::function<void()> &pause);
