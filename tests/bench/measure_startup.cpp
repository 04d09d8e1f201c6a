// Start-up of the real program beside a minimal Qt Widgets window started the
// same way in the same run, both on a private Xvfb:
//   start to painted      fork until the splash (or the anchor window) shows
//                         on the screen, read from the root window's pixels
//   CPU to painted        all threads' CPU time until then (steadier than the
//                         clock when other work loads the machine)
//   CPU while waiting     all threads, over 2.9 s of the three-second splash
//                         (the anchor: over 2.9 s of its idle window)
//   start to main window  fork until the main window is viewable
//   memory (Rss, Pss)     the idle main window beside the idle anchor window;
//                         Pss depends on what else maps the same libraries
//   idle                  CPU and wake-ups over 5 s, from 1 s after the main
//                         window (or the anchor window) showed
//
//   measure_startup [runs, default 5] [another build's tavrel]
//   MEASURE_INI=a.ini MEASURE_OTHER_INI=b.ini measure_startup 9 build/tavrel
//                         the same build with two settings files
//
// With a second executable (an earlier build, say), it is run in the same
// rounds from a copy of the program folder, so before and after stand beside
// the same anchor.
//
// Runs alternate between the two programs so that both meet the same cache
// and load; the figures are the medians.
#include "ProgramRun.h"

#include <QApplication>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// The splash window's place and size, as the program shows it.
constexpr int kSplashLeft = 239, kSplashTop = 162, kSplashWidth = 364, kSplashHeight = 140;
// Points of the splash picture that are never black; the root window is.
constexpr int kProbes[][2] = {{20, 60}, {150, 100}, {200, 30}, {250, 120}, {100, 125}};
const char *const kMainWindowTitle = "              Tavrel 1.5";

// The anchor: a plain frameless window of the splash's size and place.
int AnchorWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(kSplashLeft, kSplashTop, kSplashWidth, kSplashHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x2B, 0x5B, 0xA0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    return app.exec();
}

bool Painted(Display *x)
{
    int lit = 0;
    for (const auto &probe : kProbes) {
        XImage *image =
            XGetImage(x, DefaultRootWindow(x), kSplashLeft + probe[0], kSplashTop + probe[1], 1, 1, AllPlanes, ZPixmap);
        if (image) {
            lit += XGetPixel(image, 0, 0) != 0;
            XDestroyImage(image);
        }
    }
    return lit >= 4;
}

bool ViewableTitled(Display *x, Window window, const char *title)
{
    char *name = nullptr;
    XWindowAttributes attributes;
    bool found = XFetchName(x, window, &name) && name && std::strcmp(name, title) == 0
                 && XGetWindowAttributes(x, window, &attributes) && attributes.map_state == IsViewable;
    if (name)
        XFree(name);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!found && XQueryTree(x, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = ViewableTitled(x, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

// Waits for the root window to show nothing at the probes (the last run's
// window gone).
void WaitForBlack(Display *x)
{
    const auto deadline = Clock::now() + 5s;
    while (Painted(x) && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Run {
    double painted = -1; // ms from start to painted
    double paintCpu = -1; // ms of CPU (all threads) from start to painted
    double waitCpu = -1; // ms of CPU over 2.9 s after it
    double mainWindow = -1; // ms from start to the main window
    long rss = -1, pss = -1; // KiB, idle
    double idleCpu = -1; // ms of CPU a second, idle
    double idleWakeups = -1; // a second, idle
};

Run Measure(Display *x, const std::vector<std::string> &argv, const std::vector<std::string> &environment,
            const fs::path &dir, bool program)
{
    Run run;
    WaitForBlack(x);
    const auto start = Clock::now();
    const pid_t pid = measure::Spawn(argv, environment, dir);
    while (!Painted(x)) {
        if (Clock::now() - start > 10s) {
            measure::Stop(pid);
            return run;
        }
        std::this_thread::sleep_for(200us);
    }
    const auto painted = Clock::now();
    run.painted = Ms(painted - start);
    const double cpuAtPaint = measure::CpuSeconds(pid);
    run.paintCpu = cpuAtPaint * 1e3;
    std::this_thread::sleep_until(painted + 2900ms);
    run.waitCpu = (measure::CpuSeconds(pid) - cpuAtPaint) * 1e3;
    if (program) {
        while (!ViewableTitled(x, DefaultRootWindow(x), kMainWindowTitle) && Clock::now() - start < 15s)
            std::this_thread::sleep_for(1ms);
        run.mainWindow = Ms(Clock::now() - start);
    }
    std::this_thread::sleep_for(1s);
    const double cpu = measure::CpuSeconds(pid);
    const long long wakeups = measure::Wakeups(pid);
    constexpr double idleSeconds = 5;
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    run.idleCpu = (measure::CpuSeconds(pid) - cpu) * 1e3 / idleSeconds;
    run.idleWakeups = double(measure::Wakeups(pid) - wakeups) / idleSeconds;
    run.rss = measure::MemoryKiB(pid, "Rss");
    run.pss = measure::MemoryKiB(pid, "Pss");
    measure::Stop(pid);
    return run;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--anchor-window") == 0)
        return AnchorWindow(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    char pattern[] = "/tmp/measure-startup-XXXXXX";
    const fs::path temp = mkdtemp(pattern);
    const std::optional<measure::Xvfb> server = measure::StartXvfb();
    if (!server) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    Display *x = XOpenDisplay(server->display.c_str());
    if (!x) {
        std::fprintf(stderr, "cannot reach %s\n", server->display.c_str());
        return 1;
    }
    const fs::path program = measure::CopyProgram(TAVREL_PROGRAM_DIR, temp / "program");
    if (const char *ini = std::getenv("MEASURE_INI"))
        fs::copy_file(ini, program / "tavrel.INI", fs::copy_options::overwrite_existing);
    std::optional<fs::path> other;
    if (argc > 2) {
        other = measure::CopyProgram(TAVREL_PROGRAM_DIR, temp / "other");
        fs::copy_file(argv[2], *other / "tavrel", fs::copy_options::overwrite_existing);
        // Settings of its own for the other copy, and for this one: the same
        // build with and without a section shows what reading it costs.
        if (const char *ini = std::getenv("MEASURE_OTHER_INI"))
            fs::copy_file(ini, *other / "tavrel.INI", fs::copy_options::overwrite_existing);
    }
    std::vector<double> otherPainted, otherPaintCpu, otherMainWindow, paintCpu[2];
    const std::string self = fs::canonical("/proc/self/exe").string();

    std::vector<double> painted[2], cpu[2], mainWindow, rss[2], pss[2], idleCpu[2], idleWakeups[2];
    for (int i = 0; i < runs; ++i) {
        const Run anchor = Measure(x, {self, "--anchor-window"},
                                   measure::RunEnvironment(server->display, temp / ("anchor" + std::to_string(i))),
                                   temp, false);
        const Run tavrel = Measure(x, {(program / "tavrel").string()},
                                   measure::RunEnvironment(server->display, temp / ("run" + std::to_string(i))),
                                   program, true);
        std::printf("run %d: painted %.1f / %.1f ms, CPU while waiting %.1f / %.1f ms, main window %.0f ms, "
                    "Rss %ld / %ld KiB, Pss %ld / %ld KiB (program / anchor)\n",
                    i + 1, tavrel.painted, anchor.painted, tavrel.waitCpu, anchor.waitCpu, tavrel.mainWindow,
                    tavrel.rss, anchor.rss, tavrel.pss, anchor.pss);
        std::fflush(stdout);
        for (int k = 0; k < 2; ++k) {
            const Run &r = k == 0 ? tavrel : anchor;
            painted[k].push_back(r.painted);
            paintCpu[k].push_back(r.paintCpu);
            cpu[k].push_back(r.waitCpu);
            rss[k].push_back(double(r.rss));
            pss[k].push_back(double(r.pss));
            idleCpu[k].push_back(r.idleCpu);
            idleWakeups[k].push_back(r.idleWakeups);
        }
        mainWindow.push_back(tavrel.mainWindow);
        if (other) {
            const Run run = Measure(x, {(*other / "tavrel").string()},
                                    measure::RunEnvironment(server->display, temp / ("other" + std::to_string(i))),
                                    *other, true);
            std::printf("        the other build: painted %.1f ms, CPU to painted %.1f ms\n", run.painted,
                        run.paintCpu);
            otherPainted.push_back(run.painted);
            otherPaintCpu.push_back(run.paintCpu);
            otherMainWindow.push_back(run.mainWindow);
        }
    }

    const double p0 = Median(painted[0]), p1 = Median(painted[1]);
    const double c0 = Median(cpu[0]), c1 = Median(cpu[1]);
    const double r0 = Median(rss[0]), r1 = Median(rss[1]);
    const double m0 = Median(pss[0]), m1 = Median(pss[1]);
    std::printf("\nmedians of %d runs        program     anchor    ratio\n", runs);
    std::printf("start to painted       %8.1f ms %8.1f ms %7.2f\n", p0, p1, p0 / p1);
    if (other) {
        const double p2 = Median(otherPainted);
        std::printf("  the other build      %8.1f ms %8.1f ms %7.2f\n", p2, p1, p2 / p1);
    }
    // CPU time says more than the clock on a machine busy with other work.
    const double q0 = Median(paintCpu[0]), q1 = Median(paintCpu[1]);
    std::printf("CPU to painted         %8.1f ms %8.1f ms %7.2f\n", q0, q1, q0 / q1);
    if (other) {
        const double q2 = Median(otherPaintCpu);
        std::printf("  the other build      %8.1f ms %8.1f ms %7.2f\n", q2, q1, q2 / q1);
    }
    std::printf("CPU while waiting      %8.1f ms %8.1f ms\n", c0, c1);
    std::printf("start to main window   %8.0f ms\n", Median(mainWindow));
    std::printf("memory, idle (Rss)     %8.0f KiB %7.0f KiB %6.2f\n", r0, r1, r0 / r1);
    std::printf("memory, idle (Pss)     %8.0f KiB %7.0f KiB %6.2f\n", m0, m1, m0 / m1);
    std::printf("idle CPU               %8.3f ms/s %5.3f ms/s\n", Median(idleCpu[0]), Median(idleCpu[1]));
    std::printf("idle wake-ups          %8.1f /s  %7.1f /s\n", Median(idleWakeups[0]), Median(idleWakeups[1]));

    XCloseDisplay(x);
    measure::Stop(server->pid);
    std::error_code error;
    fs::remove_all(temp, error);
    return 0;
}
