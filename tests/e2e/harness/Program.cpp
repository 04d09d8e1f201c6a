/*
 * Prepares a run folder with its own home and runtime directories, builds the child's environment
 * around them and starts the process. Later calls go to that ChildProcess, while output() rereads
 * the file that receives what the program prints.
 */
#include "Program.h"

#include "ChildProcess.h"
#include "ProgramCopy.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

Program::Program(ProgramCopy &copy, const std::string &display, const StartOptions &options)
    : m_run(copy.newRunFolder())
{
    const fs::path home = m_run / "home";
    const fs::path runtime = m_run / "runtime";
    fs::create_directories(home / ".config");
    fs::create_directories(home / ".cache");
    fs::create_directories(runtime);
    // The XDG specification requires the runtime directory to be accessible to its owner alone, so
    // any group and other bits from the umask are dropped.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);

    ProcessRequest request;
    request.argv.push_back(options.executable.empty() ? copy.executable().string() : options.executable.string());
    request.argv.insert(request.argv.end(), options.arguments.begin(), options.arguments.end());
    request.workingDirectory = options.workingDirectory.empty() ? copy.folder() : options.workingDirectory;
    request.outputFile = m_run / "output.txt";
    auto &env = request.environment;
    env["DISPLAY"] = display;
    env["QT_QPA_PLATFORM"] = "xcb";
    env["HOME"] = home.string();
    env["XDG_CONFIG_HOME"] = (home / ".config").string();
    env["XDG_CACHE_HOME"] = (home / ".cache").string();
    env["XDG_RUNTIME_DIR"] = runtime.string();
    env["LANG"] = "C.UTF-8";
    for (const char *name : {"LC_ALL", "LANGUAGE", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_AUTO_SCREEN_SCALE_FACTOR",
                             "QT_FONT_DPI", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME", "SESSION_MANAGER"})
        env[name] = std::nullopt;
    // Applied last, so a test can override any value set above or bring back a variable removed
    // there.
    for (const auto &[name, value] : options.environment)
        env[name] = value;

    // Ownership changes after all folders exist and before the start, because the other user must
    // be able to write to them. chown to another user normally needs root.
    if (options.user) {
        request.user = options.user;
        const auto [uid, gid] = *options.user;
        auto own = [&](const fs::path &path) {
            if (::chown(path.c_str(), uid, gid) != 0)
                throw std::runtime_error("cannot give " + path.string() + " to uid " + std::to_string(uid));
        };
        // The recursive iterator yields only what lies below the folder, so the folder itself is
        // handed over separately.
        own(m_run);
        for (const auto &entry : fs::recursive_directory_iterator(m_run))
            own(entry.path());
    }

    // Taken before the launch, so times measured from it include creating the process.
    m_started = std::chrono::steady_clock::now();
    m_process = std::make_unique<ChildProcess>(request);
}

// Defined here because the header only declares ChildProcess, and unique_ptr needs the complete
// type to delete it.
Program::~Program() = default;

int Program::pid() const
{
    return m_process->pid();
}

bool Program::running()
{
    return m_process->running();
}

std::optional<int> Program::waitForExit(std::chrono::milliseconds timeout)
{
    return m_process->wait(timeout);
}

std::optional<int> Program::exitCode() const
{
    return m_process->exitCode();
}

void Program::kill()
{
    m_process->kill();
}

std::string Program::output() const
{
    std::ifstream in(m_run / "output.txt", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace e2e
