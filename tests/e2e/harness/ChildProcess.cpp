/*
 * Starts a program in a process group of its own and follows it until it is reaped. The
 * constructor resolves the program, merges the environment and opens the files, then forks; the
 * child sets up its descriptors, user and folder before execve. running(), wait() and kill() go
 * through reap(), which stores the exit code. After that the pid may belong to another process, so
 * signal() and kill() do nothing.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace e2e {

namespace {

std::vector<std::string> mergedEnvironment(const std::map<std::string, std::optional<std::string>> &changes)
{
    std::map<std::string, std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        std::string text = *entry;
        // Only the first '=' splits, so a value may hold more: A=b=c sets A to b=c.
        const auto eq = text.find('=');
        if (eq != std::string::npos)
            env[text.substr(0, eq)] = text.substr(eq + 1);
    }
    for (const auto &[name, value] : changes) {
        if (value)
            env[name] = *value;
        else
            env.erase(name);
    }
    std::vector<std::string> result;
    for (const auto &[name, value] : env)
        result.push_back(name + "=" + value);
    return result;
}

// The result points into `strings`, which must stay alive and unchanged until execve; the null
// marks the end of the list.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (auto &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

int openOrThrow(const std::filesystem::path &path, int flags)
{
    const int fd = ::open(path.empty() ? "/dev/null" : path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    return fd;
}

} // namespace

std::filesystem::path findInPath(const std::string &name)
{
    if (name.find('/') != std::string::npos)
        return name;
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // An empty last entry is tried too, as the current folder. With /a:/b the pieces start at 0
    // and 3; then start is 6, past the size of 5.
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    throw std::runtime_error("program not found in PATH: " + name);
}

ChildProcess::ChildProcess(const ProcessRequest &request)
{
    if (request.argv.empty())
        throw std::invalid_argument("ChildProcess: empty argv");
    // Everything the child needs is prepared before fork: after it only
    // async-signal-safe calls are allowed.
    std::string executable = findInPath(request.argv[0]).string();
    std::vector<std::string> args = request.argv;
    std::vector<std::string> env = mergedEnvironment(request.environment);
    std::vector<char *> argPointers = pointers(args);
    std::vector<char *> envPointers = pointers(env);
    std::string cwd = request.workingDirectory.string();
    const int in = openOrThrow(request.stdinFile, O_RDONLY);
    const int out = openOrThrow(request.outputFile, O_WRONLY | O_CREAT | O_APPEND);
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(in);
        ::close(out);
        throw std::system_error(error, std::generic_category(), "fork");
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after prctl; an earlier death shows as a
        // changed parent pid.
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // The files opened above may themselves be fd 3, so they are copied to 0, 1 and 2 before
        // it is overwritten.
        if (request.passFd >= 0) {
            ::dup2(request.passFd, 3);
            ::close_range(4, ~0U, 0);
        } else {
            ::close_range(3, ~0U, 0);
        }
        // The uid goes last, since without privilege the groups and gid could no longer be
        // changed.
        if (request.user) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(request.user->second) != 0
                || ::setuid(request.user->first) != 0)
                ::_exit(125);
        }
        // The folder is entered as the new user, who needs access to it. Failures in the child
        // show only as exit codes: 125 for the user, 126 for the folder, 127 for execve.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        ::execve(executable.c_str(), argPointers.data(), envPointers.data());
        ::_exit(127);
    }
    // Set the group from this side too, so a kill right after start cannot miss it.
    ::setpgid(pid, pid);
    ::close(in);
    ::close(out);
    m_pid = pid;
}

ChildProcess::~ChildProcess()
{
    kill();
}

bool ChildProcess::reap(bool block)
{
    if (m_exitCode)
        return true;
    int status = 0;
    const pid_t result = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    if (result == m_pid) {
        // SIGKILL is 9, so a killed child gives 137.
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    // No such child is left to wait for, so its status cannot be known; -1 stands for that and
    // lets wait() end.
    if (result < 0 && errno == ECHILD) {
        m_exitCode = -1;
        return true;
    }
    return false;
}

bool ChildProcess::running()
{
    return !reap(false);
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The child is checked before the clock, so a timeout of 0 still reports one that has ended.
    // Running out of time does not stop the child.
    while (!reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_exitCode;
}

void ChildProcess::signal(int signalNumber)
{
    if (!m_exitCode)
        ::kill(-m_pid, signalNumber);
}

void ChildProcess::kill()
{
    // Group members that outlive a reaped leader are left alone, which Clipboard::setText relies
    // on.
    if (m_pid <= 0 || m_exitCode)
        return;
    ::kill(-m_pid, SIGKILL);
    reap(true);
}

} // namespace e2e
