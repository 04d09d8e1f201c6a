#pragma once
// Milliseconds since system start, as a 32-bit unsigned count that wraps.

#include <cstdint>

std::uint32_t GetTickCount();
