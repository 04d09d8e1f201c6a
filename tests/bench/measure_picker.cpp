// Measures what the screen colour picker costs the program's own thread:
// idle, picking with the pointer at rest, and picking while the pointer
// moves, with the loupe and without it; and how far the loupe lags behind
// the pointer. The main window runs on a real X server (the one in DISPLAY,
// or a private Xvfb started here); a helper thread with its own X connection
// presses on the swatch and moves the pointer with XTest, as a user would,
// so only the window thread's CPU time is counted.
//
//   measure_picker [seconds per phase, default 10]
#include "ProgramRun.h"
#include "editor/Loupe.h"
#include "editor/Unit1.h"
#include "platform/Platform.h"
#include "widgets/Application.h"
#include "widgets/Edit.h"
#include "widgets/Shape.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The user's hand: its own connection, real pointer events.
class Hand {
public:
    Hand() { m_display = XOpenDisplay(nullptr); }
    ~Hand()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool Ok() const { return m_display != nullptr; }
    void MoveTo(QPoint p)
    {
        XTestFakeMotionEvent(m_display, -1, p.x(), p.y(), CurrentTime);
        XFlush(m_display);
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(m_display, 1, down, CurrentTime);
        XFlush(m_display);
    }
    // Moves and waits until the server has taken the move.
    void MoveToNow(QPoint p)
    {
        XTestFakeMotionEvent(m_display, -1, p.x(), p.y(), CurrentTime);
        XSync(m_display, False);
    }
    unsigned long Pixel(QPoint p)
    {
        XImage *image = XGetImage(m_display, DefaultRootWindow(m_display), p.x(), p.y(), 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return pixel;
    }

private:
    Display *m_display = nullptr;
};

void RunEventLoopFor(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Phase {
    const char *name;
    double cpuPercent;
    int reads; // screen reads of either kind
    int writes;
    double seconds;
};

} // namespace

int main(int argc, char **argv)
{
    XInitThreads(); // the helper thread has an X connection of its own
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // A private Xvfb when there is no display. It is stopped at exit, after
    // the X connections that live until then (registered before any of
    // them, so it runs after their clean-up).
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        const std::optional<measure::Xvfb> server = measure::StartXvfb();
        if (!server) {
            std::fprintf(stderr, "no DISPLAY and no Xvfb\n");
            return 1;
        }
        static pid_t xvfb = server->pid;
        std::atexit([] { measure::Stop(xvfb); });
        setenv("DISPLAY", server->display.c_str(), 1);
    }
    qputenv("QT_QPA_PLATFORM", "xcb");

    int result = 0;
    {
        TApplication application(argc, argv);
        application.Initialize();
        application.SetTitle(QStringLiteral("Tavrel"));
        TForm1 window;
        window.show();
        RunEventLoopFor(std::chrono::milliseconds(1000));

        // Count the real screen reads and the field writes.
        std::atomic<int> reads{0};
        SetScreenPixelFunction([&](QPoint p) {
            ++reads;
            return RealScreenPixel(p);
        });
        SetScreenBlockFunction([&](QPoint p) {
            ++reads;
            return RealScreenBlock(p);
        });
        int writes = 0;
        for (int k = 1; k <= 8; ++k)
            QObject::connect(window.Field(k), &TEdit::Change, [&] { ++writes; });

        const QPoint swatch = window.Shape1->mapToGlobal(QPoint(8, 8));
        const QPoint face = window.mapToGlobal(QPoint(50, 120));
        const QPoint track = window.mapToGlobal(QPoint(50, 380));
        Hand hand;
        if (!hand.Ok()) {
            std::fprintf(stderr, "cannot open the display\n");
            return 1;
        }

        auto measure = [&](const char *name) {
            reads = 0;
            writes = 0;
            const auto wallStart = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuSeconds();
            RunEventLoopFor(std::chrono::seconds(seconds));
            const double cpu = ThreadCpuSeconds() - cpuStart;
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            return Phase{name, 100.0 * cpu / wall, reads.load(), writes, wall};
        };

        hand.MoveTo(swatch);
        RunEventLoopFor(std::chrono::milliseconds(300));
        const Phase idle = measure("idle (not picking)");

        // Held on the swatch: the first tick takes the swatch's own colour, then nothing.
        hand.Button(true);
        RunEventLoopFor(std::chrono::milliseconds(500));
        const Phase resting = measure("picking, pointer at rest");

        // Dragged back and forth between two colours, 50 moves a second, so
        // that every sample writes a new colour and repaints.
        auto dragFor = [&](const char *name) {
            std::atomic<bool> moving{true};
            std::thread mover([&] {
                Hand own;
                bool onFace = false;
                while (moving) {
                    own.MoveTo((onFace = !onFace) ? face : track);
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
            const Phase phase = measure(name);
            moving = false;
            mover.join();
            return phase;
        };
        const Phase dragging = dragFor("moving, with the loupe");
        window.SetUseLoupe(false);
        window.Loupe->Hide();
        const Phase draggingBare = dragFor("moving, without the loupe");
        window.SetUseLoupe(true);
        // The same drag with the sampling switched off: what the pointer's
        // own motion events cost the window, picker or not.
        window.Timer1->stop();
        const Phase motionOnly = dragFor("same drag, no sampling");
        window.Timer1->start();

        // The loupe's lag: the pointer jumps between two places 200 pixels
        // apart over the bare screen; the helper thread reads the screen
        // until the loupe's top left corner (its frame) stands beside the
        // new place. The window thread runs its event loop meanwhile.
        std::vector<double> lags;
        {
            std::atomic<bool> done{false};
            std::thread watcher([&] {
                Hand own;
                const QPoint places[2] = {QPoint(900, 700), QPoint(700, 700)};
                for (int i = 0; i < 40; ++i) {
                    const QPoint place = places[i % 2];
                    const QPoint corner = place + QPoint(TLoupe::Gap, TLoupe::Gap);
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    const auto start = std::chrono::steady_clock::now();
                    own.MoveToNow(place);
                    while (own.Pixel(corner) != 0x404040
                           && std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
                    }
                    lags.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                }
                done = true;
            });
            while (!done)
                RunEventLoopFor(std::chrono::milliseconds(50));
            watcher.join();
        }

        hand.MoveTo(swatch);
        hand.Button(false);
        RunEventLoopFor(std::chrono::milliseconds(300));
        const bool stopped = !window.Timer1->isActive();
        SetScreenPixelFunction({});
        SetScreenBlockFunction({});

        std::printf("%-28s %10s %12s %12s %14s\n", "phase", "CPU %", "screen reads", "field writes", "reads/s");
        for (const Phase &p : {idle, resting, dragging, draggingBare, motionOnly})
            std::printf("%-28s %10.3f %12d %12d %14.1f\n", p.name, p.cpuPercent, p.reads, p.writes,
                        p.reads / p.seconds);
        std::printf("with the loupe / without: %.2f\n", dragging.cpuPercent / draggingBare.cpuPercent);
        std::printf("picker's own share while moving: %.3f %% of a core (%.3f %% without the loupe)\n",
                    dragging.cpuPercent - motionOnly.cpuPercent, draggingBare.cpuPercent - motionOnly.cpuPercent);
        std::sort(lags.begin(), lags.end());
        if (!lags.empty())
            std::printf(
                "loupe lag behind the pointer over %zu jumps: median %.2f ms, 90th percentile %.2f ms, max %.2f ms\n",
                lags.size(), lags[lags.size() / 2], lags[lags.size() * 9 / 10], lags.back());
        std::printf("picking ended on release: %s\n", stopped ? "yes" : "NO");
        if (resting.reads != 0 || !stopped || draggingBare.reads > int(draggingBare.seconds * 10) + 2)
            result = 2;
    }
    return result;
}
