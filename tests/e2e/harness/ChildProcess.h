#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct ProcessRequest {
    // argv[0] is a path or a name looked up in PATH.
    std::vector<std::string> argv;
    // Changes to the test process's own environment; nullopt removes a variable.
    std::map<std::string, std::optional<std::string>> environment;
    std::filesystem::path workingDirectory; // empty: the test's own
    std::filesystem::path stdinFile; // empty: /dev/null
    std::filesystem::path outputFile; // stdout and stderr, appended; empty: /dev/null
    int passFd = -1; // handed to the child as fd 3
    // The user (uid, gid) the child becomes before it starts, without
    // supplementary groups; needs the privilege to switch. nullopt: ours.
    std::optional<std::pair<unsigned, unsigned>> user;
};

// A child process in its own process group. It dies with the test process
// (PR_SET_PDEATHSIG), and the destructor kills the group, so a failing test
// never leaves a program or an X server behind.
class ChildProcess {
public:
    explicit ChildProcess(const ProcessRequest &request); // throws std::system_error / std::runtime_error
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    int pid() const { return m_pid; }
    bool running();
    // The exit code, 128 + the signal number when a signal ended it; nullopt on timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    std::optional<int> exitCode() const { return m_exitCode; }
    void signal(int signalNumber); // to the whole process group
    void kill(); // SIGKILL to the group, then reap

private:
    bool reap(bool block);

    int m_pid = -1;
    std::optional<int> m_exitCode;
};

std::filesystem::path findInPath(const std::string &name);

} // namespace e2e
