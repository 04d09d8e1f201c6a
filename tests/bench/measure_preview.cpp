// Measures the preview from outside, on copies of the built program under a
// private Xvfb, driven with XTest as a user would drive it:
//   - the time from a click on the preview button to the page's scroll bar
//     painted in the new colours, the first time (the browser engine starts)
//     and on later previews;
//   - the memory of the program with all its processes (resident, and
//     proportional so shared pages count once) before the first preview, as
//     a ratio to the same program built with a browser control that never
//     loads an engine, and after it;
//   - that the program does not link the engine (ldd) and has not mapped it
//     before the first preview (/proc/PID/maps).
//
//   measure_preview [later previews, default 10]
#include "ProgramRun.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Where the program puts things, in screen coordinates.
constexpr QPoint MainWindow{238, 88};
// Works out to (411, 149), above the preview window's top edge at 243, so an open preview does not
// cover it.
constexpr QPoint PreviewButton{MainWindow.x() + 8 + 23 * 6 + 8 * 2 + 11, MainWindow.y() + 48 + 2 + 11};
// Works out to (546, 266). That lies within the area the preview window takes up, so the preview
// must be closed before this field can be clicked.
constexpr QPoint FaceField{MainWindow.x() + 144 + 114 + 50, MainWindow.y() + 80 + 16 + 24 * 3 + 10};
constexpr QPoint PreviewWindow{237, 243};
// Works out to (658, 257).
constexpr QPoint PreviewClose{PreviewWindow.x() + 435 - 22 + 8, PreviewWindow.y() + 5 + 9};
// A pixel of the up arrow button's face on the page's vertical scroll bar.
constexpr QPoint BarFace{PreviewWindow.x() + 10 + 412 - 16 + 3, PreviewWindow.y() + 49 + 3};
// Desk::Find compares whole titles, so the leading blanks are part of the match.
const char *const MainTitle = "              Tavrel 1.5";
const char *const PreviewTitle = "预览效果";

void Pause(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

// The condition is tested before the clock, so it runs at least once, and a condition that has
// become true counts as success even if the deadline passed during the last pause. `step` limits
// how finely a caller can time an event.
bool WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step = 20ms)
{
    const auto end = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        Pause(step);
    }
    return true;
}

// --- The screen and the user's hand ---------------------------------------------

class Desk {
public:
    explicit Desk(const std::string &display)
    {
        // Windows come and go while the tree is walked; a vanished one is no error.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        // Xlib does not let a program carry on after an I/O error. _Exit leaves at once without
        // running exit handlers.
        XSetIOErrorHandler([](Display *) -> int {
            std::fprintf(stderr, "measure_preview: lost the X server\n");
            std::_Exit(1);
        });
        m_x = XOpenDisplay(display.c_str());
    }
    ~Desk()
    {
        if (m_x)
            XCloseDisplay(m_x);
    }
    bool Ok() const { return m_x != nullptr; }

    // XSync returns once the server has processed the events, not once the program has reacted to
    // them; callers have to wait for the effect themselves.
    void Click(QPoint p)
    {
        XTestFakeMotionEvent(m_x, -1, p.x(), p.y(), CurrentTime);
        XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
        XSync(m_x, False);
    }
    // Sends a key position, not a character: small and capital letters share a keycode, and the
    // shift state decides between them. Shift goes down before the key and up after it, so it
    // cannot leak into the next key.
    void Key(const char *name, bool shift = false)
    {
        const KeyCode code = XKeysymToKeycode(m_x, XStringToKeysym(name));
        const KeyCode shiftCode = XKeysymToKeycode(m_x, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(m_x, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(m_x, code, True, CurrentTime);
        XTestFakeKeyEvent(m_x, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_x, shiftCode, False, CurrentTime);
        XSync(m_x, False);
    }
    // Digits and small a-f: the colour fields write them in capitals.
    void Type(const std::string &text)
    {
        for (char c : text) {
            const char name[2] = {c, 0};
            Key(name);
        }
    }
    // Returns 0xRRGGBB on the 24-bit screen. A failed read gives 0, the same as black, so a colour
    // to wait for must not be black; the two preview colours are not.
    unsigned long Pixel(QPoint p)
    {
        XImage *image = XGetImage(m_x, DefaultRootWindow(m_x), p.x(), p.y(), 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    bool Viewable(const char *title) { return Find(DefaultRootWindow(m_x), title); }

private:
    // Prefers the UTF-8 property, which the Chinese preview title needs. When it is not set,
    // `data` stays null and the older WM_NAME is read. Both buffers belong to Xlib and go back
    // through XFree.
    std::string Title(Window w)
    {
        const Atom netName = XInternAtom(m_x, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(m_x, "UTF8_STRING", False);
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        std::string title;
        // The length 1024 counts 32-bit units, so up to 4096 bytes are read; `count` is then the
        // number of bytes, as the items are 8 bits wide.
        if (XGetWindowProperty(m_x, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success
            && data) {
            title.assign(reinterpret_cast<char *>(data), count);
            XFree(data);
            return title;
        }
        char *name = nullptr;
        if (XFetchName(m_x, w, &name) && name) {
            title = name;
            XFree(name);
        }
        return title;
    }
    // Depth-first search from `w` down, stopping at the first match. Only a viewable window
    // matches, that is one mapped together with all its ancestors, so a window that exists but is
    // hidden does not count as shown.
    bool Find(Window w, const char *title)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_x, w, &attributes) && attributes.map_state == IsViewable && Title(w) == title)
            return true;
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        // A window that vanished during the walk fails here and simply counts as not found.
        if (!XQueryTree(m_x, w, &root, &parent, &children, &count))
            return false;
        bool found = false;
        for (unsigned int i = 0; i < count && !found; ++i)
            found = Find(children[i], title);
        if (children)
            XFree(children);
        return found;
    }

    Display *m_x = nullptr;
};

// --- Processes ------------------------------------------------------------------------

struct Memory {
    // Summed over the processes, so a page shared by three of them counts three times.
    double rssMb = 0;
    double pssMb = 0;
    double ussMb = 0; // private pages only, whatever else runs on the machine
    int processes = 0;
    int threads = 0;
};

// Gives an empty array if the file cannot be opened, as when the process has just ended; FieldKb
// then finds no key and returns 0.
QByteArray ReadProc(pid_t pid, const char *file)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the first number after the key. For "VmRSS:   20480 kB" the rest of the line is trimmed
// and split at the blank, giving 20480. The colon belongs in the key: it keeps "Pss:" from
// matching "Pss_Anon:". The Threads field has no unit, so its result is a plain count.
long FieldKb(const QByteArray &text, const char *key)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return 0;
    const qsizetype from = at + qstrlen(key);
    return text.mid(from, text.indexOf('\n', from) - from).trimmed().split(' ').value(0).toLong();
}

// Reads every process's parent once, then grows the list from the root, so children, grandchildren
// and deeper descendants are all found. The result starts with the root itself, even if that
// process is gone.
std::vector<pid_t> ProcessTree(pid_t root)
{
    std::vector<std::pair<pid_t, pid_t>> parents; // pid, parent
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        const QByteArray stat = ReadProc(pid, "stat");
        // The name in parentheses may hold blanks and parentheses of its own, so the fields are
        // counted from the last one. In "42 (a) b) S 7 ..." the text after it splits into "S",
        // "7", and so on, which puts the parent at index 1.
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        parents.emplace_back(pid, pid_t(fields.value(1).toInt()));
    }
    std::vector<pid_t> tree{root};
    // Goes by index because push_back may move the vector's storage, and tree.size() is read anew
    // each time so that added processes are searched for children too.
    for (size_t i = 0; i < tree.size(); ++i) {
        for (const auto &[pid, parent] : parents)
            if (parent == tree[i])
                tree.push_back(pid);
    }
    return tree;
}

// Sums over the whole tree, since the browser engine runs processes of its own. The kernel gives
// kB; dividing by 1024 makes 20480 kB into 20 MB.
Memory MemoryOf(pid_t root)
{
    Memory m;
    for (pid_t pid : ProcessTree(root)) {
        const QByteArray status = ReadProc(pid, "status");
        m.rssMb += FieldKb(status, "VmRSS:") / 1024.0;
        m.threads += int(FieldKb(status, "Threads:"));
        const QByteArray rollup = ReadProc(pid, "smaps_rollup");
        m.pssMb += FieldKb(rollup, "Pss:") / 1024.0;
        m.ussMb += (FieldKb(rollup, "Private_Clean:") + FieldKb(rollup, "Private_Dirty:")) / 1024.0;
        ++m.processes;
    }
    return m;
}

// Matches on the common start of the library names, so any one of the engine's libraries is
// enough.
bool MapsEngine(pid_t pid)
{
    return ReadProc(pid, "maps").contains("libQt6WebEngine");
}

class Run {
public:
    Run(const QString &folder, const std::string &display, const QString &home)
    {
        // If the fork fails, m_pid stays -1: the destructor then does nothing, and the caller
        // notices because no main window appears.
        m_pid = fork();
        if (m_pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("HOME", home.toLocal8Bit().constData(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit().constData(), 1);
            setenv("XDG_CACHE_HOME", (home + "/.cache").toLocal8Bit().constData(), 1);
            setenv("XDG_RUNTIME_DIR", home.toLocal8Bit().constData(), 1);
            setenv("LANG", "C.UTF-8", 1);
            // Must come before execl, which starts "./tavrel" relative to this folder.
            if (chdir(folder.toLocal8Bit().constData()) != 0)
                _exit(126);
            freopen("/dev/null", "w", stderr);
            execl("./tavrel", "tavrel", static_cast<char *>(nullptr));
            // Reached only if execl failed. _exit keeps the child from running the parent's exit
            // handlers and flushing its copied output buffers.
            _exit(127);
        }
    }
    ~Run()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // waitpid with WNOHANG returns 0 while the child still runs, its pid once reaped and
            // -1 on error, so either of the last two ends the wait. After five seconds the child
            // is killed and then reaped with a blocking wait. The program must be gone on return:
            // the next start is recognised by the same window title.
            if (!WaitUntil([this] { return waitpid(m_pid, nullptr, WNOHANG) != 0; }, 5s)) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

// A copy of the program folder, with `executable` as its tavrel and the
// colours of a first preview in its settings file.
bool MakeProgramFolder(const QString &folder, const QString &executable)
{
    const QString built = QStringLiteral(TAVREL_PROGRAM_DIR);
    QFile manifest(built + QStringLiteral("/tavrel.files"));
    if (!manifest.open(QIODevice::ReadOnly))
        return false;
    // The manifest names one file per line, relative to the program folder, and names may include
    // subfolders, hence the mkpath. QFile::copy does not overwrite, so the target folder must not
    // hold these files already.
    for (const QByteArray &line : manifest.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line.trimmed());
        if (name.isEmpty())
            continue;
        QDir().mkpath(QFileInfo(folder + u'/' + name).absolutePath());
        // Only the executable differs between the two folders, so a difference in memory comes
        // from the build and not from the files around it.
        const QString source = name == QLatin1String("tavrel") ? executable : built + u'/' + name;
        if (!QFile::copy(source, folder + u'/' + name))
            return false;
    }
    QFile::setPermissions(folder + QStringLiteral("/tavrel"), QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    QFile settings(folder + QStringLiteral("/tavrel.INI"));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    // Edit4 is the face colour: Measure waits for this 3366CC on the scroll bar at the first
    // preview, so the two must change together.
    settings.write("[Form]\r\nEdit1=FFFF00\r\nEdit2=FF0000\r\nEdit3=000080\r\nEdit4=3366CC\r\n"
                   "Edit5=00FFFF\r\nEdit6=008000\r\nEdit7=FF00FF\r\n");
    return true;
}

// ldd follows dependencies of dependencies, so an engine pulled in by another library shows up as
// well. A library loaded later at run time does not; MapsEngine looks for that.
bool LinksEngine(const QString &executable)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {executable});
    ldd.waitForFinished();
    return ldd.readAllStandardOutput().contains("libQt6WebEngine");
}

void PrintMemory(const char *what, const Memory &m)
{
    std::printf("  %-36s %2d processes %3d threads  RSS %6.1f MB  PSS %6.1f MB  USS %6.1f MB\n", what, m.processes,
                m.threads, m.rssMb, m.pssMb, m.ussMb);
}

// Starts a copy, waits for its main window and lets it settle.
std::unique_ptr<Run> StartToMainWindow(Desk &desk, const QString &folder, const std::string &display,
                                       const QString &home)
{
    auto run = std::make_unique<Run>(folder, display, home);
    // On a timeout the Run is destroyed with the pointer, which also stops the program.
    if (!WaitUntil([&] { return desk.Viewable(MainTitle); }, 15s))
        return nullptr;
    Pause(2s);
    return run;
}

// Needs at least one value. For an even count it takes the upper of the middle two: 10 values give
// values[5], the sixth smallest.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each of the three figures gets its own median, so they may come from different starts. The
// process and thread counts are those of the first sample. Needs at least one sample.
Memory MedianMemory(const std::vector<Memory> &samples)
{
    std::vector<double> rss, pss, uss;
    for (const Memory &m : samples) {
        rss.push_back(m.rssMb);
        pss.push_back(m.pssMb);
        uss.push_back(m.ussMb);
    }
    Memory m = samples.front();
    m.rssMb = Median(rss);
    m.pssMb = Median(pss);
    m.ussMb = Median(uss);
    return m;
}

struct Results {
    Memory base, before, after;
    // The flags and `first` start at the unfavourable answer, so a value that was never measured
    // cannot pass for a good result.
    bool mappedBefore = true, mappedAfter = false;
    double first = -1;
    std::vector<double> later;
};

bool Measure(Desk &desk, const std::string &display, const QTemporaryDir &temp, int laterCount, Results &r)
{
    const QString real = temp.filePath(QStringLiteral("real")), base = temp.filePath(QStringLiteral("base"));
    // The two builds by turns, so both meet the same machine; the median of
    // three starts each.
    std::vector<Memory> baseSamples, beforeSamples;
    // `run` ends with each pass, so only one copy of the program is up at a time and the sample
    // holds no other copy's processes.
    for (int i = 0; i < 3; ++i) {
        for (const QString &folder : {base, real}) {
            auto run = StartToMainWindow(desk, folder, display, temp.filePath(QStringLiteral("home%1").arg(i)));
            if (!run) {
                std::fprintf(stderr, "%s did not show its main window\n", qPrintable(folder));
                return false;
            }
            (folder == base ? baseSamples : beforeSamples).push_back(MemoryOf(run->Pid()));
        }
    }
    r.base = MedianMemory(baseSamples);
    r.before = MedianMemory(beforeSamples);

    // A new start with a home folder of its own, so nothing the earlier starts wrote there can
    // affect the first preview.
    auto run = StartToMainWindow(desk, real, display, temp.filePath(QStringLiteral("home-preview")));
    if (!run)
        return false;
    // Has to be read before the first click, since the first preview is what loads the engine.
    r.mappedBefore = MapsEngine(run->Pid());

    // Click, then watch the bar's face until the page shows the colour.
    auto preview = [&](unsigned long face) -> double {
        // The clock starts before the click is sent. The bar is then polled with 1 ms pauses
        // instead of the default 20 ms, which would blur times of a few hundred milliseconds.
        // After 20 seconds the result is -1, which no real duration can be.
        const auto start = Clock::now();
        desk.Click(PreviewButton);
        if (!WaitUntil([&] { return desk.Pixel(BarFace) == face; }, 20s, 1ms))
            return -1;
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    auto closePreview = [&] {
        desk.Click(PreviewClose);
        // Without this wait the click of setFace could land on the preview window, which lies over
        // the colour field.
        WaitUntil([&] { return !desk.Viewable(PreviewTitle); }, 5s);
        Pause(200ms);
    };
    auto setFace = [&](const char *digits) {
        desk.Click(FaceField);
        // End, then Shift+Home, selects the whole text, so the typed digits replace the old colour
        // and are not added to it.
        desk.Key("End");
        desk.Key("Home", true);
        desk.Type(digits);
        Pause(100ms);
    };

    r.first = preview(0x3366CC);
    // The preview is still open here, so the sample taken after this pause includes the engine's
    // processes.
    Pause(2s);
    r.after = MemoryOf(run->Pid());
    r.mappedAfter = MapsEngine(run->Pid());
    closePreview();
    for (int i = 0; i < laterCount; ++i) {
        // The first pass uses CC6633 because the first preview showed 3366CC. From then on the
        // colours alternate, so each preview waits for a colour the one before it did not have,
        // and a page left in the old colour cannot end the timing early.
        const bool odd = i % 2 == 0;
        setFace(odd ? "cc6633" : "3366cc");
        r.later.push_back(preview(odd ? 0xCC6633 : 0x3366CC));
        closePreview();
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // At least one later preview, so the sorted times printed at the end are not empty.
    const int later = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::optional<measure::Xvfb> xvfb = measure::StartXvfb();
    if (!xvfb) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    QTemporaryDir temp;
    const QString built = QStringLiteral(TAVREL_PROGRAM_DIR);
    const QString baseline = built + QStringLiteral("/tests/bench/tavrel_without_browser");
    const QString real = temp.filePath(QStringLiteral("real"));
    Results r;
    bool measured = false;
    // Starts as true, the unfavourable answer, until ldd has been asked.
    bool links = true;
    if (!MakeProgramFolder(real, built + QStringLiteral("/tavrel"))
        || !MakeProgramFolder(temp.filePath(QStringLiteral("base")), baseline)) {
        std::fprintf(stderr, "could not set up the program folders (is %s built?)\n", qPrintable(baseline));
    } else {
        links = LinksEngine(real + QStringLiteral("/tavrel"));
        Desk desk(xvfb->display);
        // `desk` is destroyed at the end of this branch, before the server is stopped. In the
        // other order its connection would break and the I/O error handler would end the program.
        measured = desk.Ok() && Measure(desk, xvfb->display, temp, later, r);
    }
    // Runs on the failure paths as well, so Xvfb does not outlive the measurement.
    measure::Stop(xvfb->pid);
    if (!measured)
        return 1;

    std::printf("Preview measurement\n");
    std::printf("  tavrel links the engine: %s\n", links ? "YES" : "no");
    std::printf("  engine mapped before the first preview: %s; after it: %s\n", r.mappedBefore ? "YES" : "no",
                r.mappedAfter ? "yes" : "NO");
    std::printf("\nMemory of the program with all its processes (medians of three starts)\n");
    PrintMemory("built without the browser control", r.base);
    PrintMemory("before the first preview", r.before);
    PrintMemory("after the first preview", r.after);
    // PSS shares pages out among every process that maps them, here or in
    // any other program; RSS and USS do not depend on what else runs.
    std::printf("  before / without control: RSS %.3f, USS %.3f, PSS %.3f (target < 1.1)\n",
                r.before.rssMb / r.base.rssMb, r.before.ussMb / r.base.ussMb, r.before.pssMb / r.base.pssMb);

    std::printf("\nTime from the click on the preview button to the page painted\n");
    // Tested before the times are sorted: a -1 would otherwise be printed as the minimum. The
    // memory figures above are printed either way.
    const bool failed = r.first < 0 || std::any_of(r.later.begin(), r.later.end(), [](double t) { return t < 0; });
    if (failed) {
        std::printf("  a preview never painted its colours\n");
        return 1;
    }
    std::vector<double> sorted = r.later;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  first preview (engine start included): %.0f ms (target < 1500 ms)\n", r.first);
    std::printf("  later previews (%d): min %.0f ms, median %.0f ms, max %.0f ms (target < 300 ms)\n", later,
                sorted.front(), sorted[sorted.size() / 2], sorted.back());
    // The targets are only printed for comparison; missing one does not change the exit status.
    return 0;
}
