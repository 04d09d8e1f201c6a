#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>

namespace e2e {

using namespace std::chrono_literals;

// A wait of the harness that ran out of time; the message says what was
// awaited and what was there instead.
class Timeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::chrono::milliseconds kPollInterval = 20ms;

// Polls `condition` every `interval` until it holds (true) or `timeout` has
// passed (false). The condition is checked once more at the deadline.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = kPollInterval);

} // namespace e2e
