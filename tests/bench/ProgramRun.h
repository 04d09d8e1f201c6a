#pragma once
// What a measuring program needs to run the real program from outside: a
// private Xvfb, a copy of the program folder, child processes, and the CPU
// time and memory of a process from /proc.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace measure {

namespace fs = std::filesystem;

// Starts argv with the environment changes and working folder given; the
// descriptor passFd (if any) becomes the child's descriptor 3.
inline pid_t Spawn(const std::vector<std::string> &argv, const std::vector<std::string> &environment = {},
                   const fs::path &dir = {}, int passFd = -1)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (!dir.empty() && chdir(dir.c_str()) != 0)
            _exit(127);
        for (const std::string &assignment : environment)
            putenv(strdup(assignment.c_str()));
        if (passFd >= 0 && passFd != 3) {
            dup2(passFd, 3);
            close(passFd);
        }
        std::vector<char *> args;
        for (const std::string &arg : argv)
            args.push_back(const_cast<char *>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

inline void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A private Xvfb with a black root window; its display name, e.g. ":12".
struct Xvfb {
    pid_t pid = -1;
    std::string display;
};

inline std::optional<Xvfb> StartXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    Xvfb server;
    server.pid =
        Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-br"}, {}, {}, fds[1]);
    close(fds[1]);
    char number[16] = {};
    const ssize_t got = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (got <= 0) {
        Stop(server.pid);
        return std::nullopt;
    }
    server.display = ":" + std::to_string(std::atoi(number));
    return server;
}

// The files the build lists in the program folder's manifest, copied so
// that a run writes no settings into the build.
inline fs::path CopyProgram(const fs::path &source, const fs::path &target)
{
    fs::create_directories(target);
    std::ifstream manifest(source / "tavrel.files");
    std::string file;
    bool any = false;
    while (std::getline(manifest, file)) {
        if (file.empty())
            continue;
        fs::create_directories((target / file).parent_path());
        fs::copy_file(source / file, target / file, fs::copy_options::overwrite_existing);
        any = true;
    }
    if (!any)
        fs::copy_file(source / "tavrel", target / "tavrel", fs::copy_options::overwrite_existing);
    return target;
}

// The environment of a run on `display` with a home of its own under `run`.
inline std::vector<std::string> RunEnvironment(const std::string &display, const fs::path &run)
{
    fs::create_directories(run / "home");
    fs::create_directories(run / "runtime");
    fs::permissions(run / "runtime", fs::perms::owner_all);
    return {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "HOME=" + (run / "home").string(),
            "XDG_CONFIG_HOME=" + (run / "home/.config").string(), "XDG_RUNTIME_DIR=" + (run / "runtime").string()};
}

// CPU time of all the process's threads so far, in seconds (schedstat).
inline double CpuSeconds(pid_t pid)
{
    double total = 0;
    std::error_code error;
    for (const auto &task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long onCpu = 0;
        if (schedstat >> onCpu)
            total += onCpu / 1e9;
    }
    return total;
}

// Context switches of all the process's threads so far: its wake-ups.
inline long long Wakeups(pid_t pid)
{
    long long total = 0;
    std::error_code error;
    for (const auto &task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::atoll(line.c_str() + line.find(':') + 1);
        }
    }
    return total;
}

// A figure of the process's memory from smaps_rollup, in KiB: "Rss" (every
// page it maps), "Pss" (shared pages divided among their sharers).
inline long MemoryKiB(pid_t pid, const std::string &key)
{
    std::ifstream rollup(fs::path("/proc") / std::to_string(pid) / "smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::atol(line.c_str() + key.size() + 1);
    }
    return -1;
}

} // namespace measure
