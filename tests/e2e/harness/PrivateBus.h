#pragma once
// A session bus of a test's own: its configuration names no service
// folders, so nothing the machine has installed is started on it.

#include "ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>

namespace e2e {

struct PrivateBus {
    std::unique_ptr<ChildProcess> daemon;
    std::string address; // for DBUS_SESSION_BUS_ADDRESS
};

// Starts dbus-daemon with its socket and files in `folder` and waits for
// the address it prints; throws Timeout when none comes.
PrivateBus StartPrivateBus(const std::filesystem::path &folder);

} // namespace e2e
