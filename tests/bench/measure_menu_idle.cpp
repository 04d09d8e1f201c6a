// Measures what the main window costs while nothing happens: the CPU time
// and the wake-ups of the real program under a private Xvfb, first idle with
// no menu open, then with the File menu open and the pointer resting on it
// (the menu bar's timer ticks ten times a second), then idle again after the
// menu has closed (the timer must be off once more).
//
//   measure_menu_idle [seconds per phase, default 10]
//
// Prints one line per phase: CPU in percent of one core, wake-ups per second
// (context switches of all the program's threads), and the wake-ups of each
// thread. The last phase takes the keyboard away, which stops the blinking
// caret of the focused colour field; what remains is the frame alone.
#include "ProgramRun.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The main window's place and its File button, as the program lays them out.
constexpr int kMainLeft = 238, kMainTop = 88;
constexpr int kFileButtonX = kMainLeft + 81 + 26, kFileButtonY = kMainTop + 25 + 8;
// A resting place on the open File menu: its first item.
constexpr int kMenuRestX = kMainLeft + 81 + 30, kMenuRestY = kMainTop + 25 + 16 + 2 + 12;
constexpr int kAwayX = 1200, kAwayY = 1000;

struct Sample {
    double cpuSeconds = 0; // all threads, from schedstat
    long long switches = 0; // voluntary and involuntary, all threads
    std::map<std::string, long long> byThread; // switches by thread name
};

Sample SampleOf(pid_t pid)
{
    Sample sample;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
    std::error_code error;
    for (const auto &task : fs::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long onCpu = 0;
        if (schedstat >> onCpu)
            sample.cpuSeconds += onCpu / 1e9;
        std::ifstream status(task.path() / "status");
        std::string line;
        std::string name;
        long long switches = 0;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0)
                name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                switches += std::atoll(line.substr(line.find(':') + 1).c_str());
        }
        sample.switches += switches;
        sample.byThread[name] += switches;
    }
    return sample;
}

void Measure(const char *phase, pid_t pid, int seconds)
{
    const Sample before = SampleOf(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Sample after = SampleOf(pid);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-40s CPU %6.3f %% of a core   wake-ups %6.1f /s\n", phase,
                100.0 * (after.cpuSeconds - before.cpuSeconds) / elapsed, (after.switches - before.switches) / elapsed);
    // Which threads woke, so that a wake-up can be traced to its source.
    for (const auto &[name, switches] : after.byThread) {
        const auto was = before.byThread.find(name);
        const long long woke = switches - (was == before.byThread.end() ? 0 : was->second);
        if (woke > 0)
            std::printf("    %-20s %6.1f /s\n", name.c_str(), woke / elapsed);
    }
    std::fflush(stdout);
}

bool HasWindowTitled(Display *display, Window window, const char *title)
{
    char *name = nullptr;
    bool found = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
    if (name)
        XFree(name);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!found && XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = HasWindowTitled(display, children[i], title);
        }
    }
    if (children)
        XFree(children);
    return found;
}

void Click(Display *display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

void MoveTo(Display *display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    char pattern[] = "/tmp/measure-menu-idle-XXXXXX";
    const fs::path temp = mkdtemp(pattern);

    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    const pid_t server =
        measure::Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, {}, fds[1]);
    close(fds[1]);
    char number[16] = {};
    const ssize_t got = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (got <= 0) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const std::string display = ":" + std::to_string(std::atoi(number));

    const fs::path program = measure::CopyProgram(TAVREL_PROGRAM_DIR, temp / "program");
    const fs::path home = temp / "home";
    fs::create_directories(home);
    fs::create_directories(temp / "runtime");
    fs::permissions(temp / "runtime", fs::perms::owner_all);
    const pid_t tavrel = measure::Spawn({(program / "tavrel").string()},
                                        {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "HOME=" + home.string(),
                                         "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                         "XDG_RUNTIME_DIR=" + (temp / "runtime").string()},
                                        program);

    Display *x = XOpenDisplay(display.c_str());
    if (!x) {
        std::fprintf(stderr, "cannot reach %s\n", display.c_str());
        return 1;
    }
    // The splash takes three seconds; then the main window shows.
    MoveTo(x, kAwayX, kAwayY);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!HasWindowTitled(x, DefaultRootWindow(x), "              Tavrel 1.5")) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "no main window\n");
            kill(tavrel, SIGKILL);
            kill(server, SIGKILL);
            return 1;
        }
        std::this_thread::sleep_for(100ms);
    }
    std::this_thread::sleep_for(2s); // let start-up settle

    std::printf("%d s per phase\n", seconds);
    Measure("idle, no menu open", tavrel, seconds);

    Click(x, kFileButtonX, kFileButtonY);
    std::this_thread::sleep_for(500ms);
    MoveTo(x, kMenuRestX, kMenuRestY);
    std::this_thread::sleep_for(500ms);
    Measure("File menu open, pointer resting on it", tavrel, seconds);

    const KeyCode escape = XKeysymToKeycode(x, XK_Escape);
    XTestFakeKeyEvent(x, escape, True, CurrentTime);
    XTestFakeKeyEvent(x, escape, False, CurrentTime);
    MoveTo(x, kAwayX, kAwayY);
    std::this_thread::sleep_for(1s);
    Measure("idle again after the menu closed", tavrel, seconds);

    // Another program takes the keyboard: the text caret of the focused
    // field stops blinking, so what is left is the window alone.
    XSetInputFocus(x, DefaultRootWindow(x), RevertToPointerRoot, CurrentTime);
    XSync(x, False);
    std::this_thread::sleep_for(1s);
    Measure("idle, window inactive", tavrel, seconds);

    XCloseDisplay(x);
    kill(tavrel, SIGTERM);
    waitpid(tavrel, nullptr, 0);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    fs::remove_all(temp);
    return 0;
}
