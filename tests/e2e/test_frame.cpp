// The skinned frame and its menu bar on the real program, driven with real
// pointer and key events: moving and resizing, the menu bar's slide from one
// menu to the next, the accelerator, the tool bar's tooltips, the title of
// the active and the inactive window, and minimising the whole program.
#include "E2eTest.h"
#include "ProgramTurn.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>

// Xlib last: its macros clash with Qt and GoogleTest.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace e2e;
using namespace e2e::tavrel;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

// Where things are on the main window, in window coordinates.
constexpr QPoint kCaptionPoint{250, 15};
constexpr QPoint kEastBorderPoint{402, 200};
constexpr QPoint kBareSurfacePoint{140, 400}; // between the drawn scroll bar and the logo
constexpr QPoint kMinimisePoint{357, 14};
constexpr QPoint kMenuStripPoint{280, 33}; // the title's middle picture, right of the menu buttons
constexpr int kMenuButtonLeft = 81;
constexpr int kMenuButtonWidth = 52;
constexpr int kMenuButtonTop = 25;
constexpr int kMenuButtonHeight = 16;

QPoint onMain(QPoint p)
{
    return kMainWindowRect.topLeft() + p;
}

QPoint menuButtonCentre(int index)
{
    return onMain(
        {kMenuButtonLeft + kMenuButtonWidth * index + kMenuButtonWidth / 2, kMenuButtonTop + kMenuButtonHeight / 2});
}

// A menu drops at the button's bottom-left corner plus two pixels.
QPoint menuTopLeft(int index)
{
    return onMain({kMenuButtonLeft + kMenuButtonWidth * index, kMenuButtonTop + kMenuButtonHeight + 2});
}

struct ToolButton {
    int x; // left edge in the main window
    const char *tooltip;
};
// From left to right; the bar's buttons are 23 x 22 at y 50 of the window.
const ToolButton kToolButtons[] = {
    {10, "新建"},  {33, "打开"},      {64, "保存"},  {87, "导出CSS"},   {110, "另存为方案"}, {133, "将代码插入到文件"},
    {164, "预览"}, {187, "查看代码"}, {218, "帮助"}, {241, "我的网站"},
};

QPoint toolButtonCentre(const ToolButton &button)
{
    return onMain({button.x + 11, 50 + 11});
}

constexpr const char *kCodeWindowTitle = "查看代码";
constexpr const char *kPreviewWindowTitle = "预览效果";
constexpr QRect kPreviewWindowRect{237, 243, 435, 272};
constexpr QRect kCodeWindowRect{257, 156, 410, 335};

bool isBluish(QColor c)
{
    return c.blue() > c.red() + 40;
}

bool isGreyish(QColor c)
{
    return std::abs(c.red() - c.blue()) < 30 && std::abs(c.green() - c.blue()) < 30;
}

// The text of a tooltip as this machine draws it, for comparison with what
// the program shows.
QGuiApplication &painting()
{
    static int argc = 1;
    static char name[] = "e2e_test_frame";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *application;
}

// The dark pixels of `image` (text on a light ground), cut to their bounds.
QImage inkOf(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    QImage ink(bounds.size(), QImage::Format_Mono);
    ink.fill(0);
    for (int y = 0; y < bounds.height(); ++y)
        for (int x = 0; x < bounds.width(); ++x)
            ink.setPixel(x, y, qGray(image.pixel(bounds.x() + x, bounds.y() + y)) < 128 ? 1 : 0);
    return ink;
}

QImage expectedInk(const char *text)
{
    painting();
    QFont font;
    font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW")});
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::PreferAntialias);
    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0xFF, 0xE1));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(4, 4, 190, 22), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(text));
    painter.end();
    return inkOf(image);
}

// Same shape of text: the same size, and nearly every pixel alike (the
// anti-aliasing may tip a few edge pixels either way).
bool sameInk(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size())
        return false;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixelIndex(x, y) != b.pixelIndex(x, y);
    return differing * 20 <= a.width() * a.height();
}

// What a stand-in window manager speaks: a present-day one takes the
// screen's WM_S0 selection; an old one that speaks only ICCCM merely
// redirects the root's children, and may even map an iconic window as
// normal, leaving the client's WM_CHANGE_STATE request to iconify it. Such a
// one may take its time over the request, long enough for the program to see
// the entry on the screen as normal first.
struct ManagerKind {
    const char *label;
    bool takesSelection = true;
    bool readsInitialState = true;
    milliseconds iconifiesAfter{0};
};

// A stand-in window manager for one test: it takes the redirection of the
// root's children, maps windows as they ask (iconic ones stay unmapped with
// WM_STATE Iconic, as a taskbar entry), iconifies on WM_CHANGE_STATE and
// honours configure requests. The program's own connection cannot tell it
// from a real one.
class StandInWindowManager {
public:
    explicit StandInWindowManager(const std::string &displayName, ManagerKind kind = {"selection owner"})
        : m_kind(kind)
    {
        m_display = XOpenDisplay(displayName.c_str());
        if (!m_display)
            throw std::runtime_error("cannot reach " + displayName);
        m_root = DefaultRootWindow(m_display);
        m_wmState = XInternAtom(m_display, "WM_STATE", False);
        m_changeState = XInternAtom(m_display, "WM_CHANGE_STATE", False);
        m_owner = XCreateSimpleWindow(m_display, m_root, -10, -10, 1, 1, 0, 0, 0);
        if (m_kind.takesSelection)
            XSetSelectionOwner(m_display, XInternAtom(m_display, "WM_S0", False), m_owner, CurrentTime);
        XSelectInput(m_display, m_root, SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~StandInWindowManager()
    {
        XDestroyWindow(m_display, m_owner);
        XCloseDisplay(m_display);
    }

    const std::vector<unsigned long> &iconified() const { return m_iconified; }
    // The WM_CHANGE_STATE requests to iconify that have arrived.
    int iconifyRequests() const { return m_iconifyRequests; }

    // Serves requests until `done` holds or `timeout` has passed.
    bool serveUntil(const std::function<bool()> &done, milliseconds timeout)
    {
        const auto deadline = steady_clock::now() + timeout;
        for (;;) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                handle(event);
            }
            while (!m_iconifyLater.empty() && steady_clock::now() >= m_iconifyLater.front().second) {
                honourIconifyRequest(m_iconifyLater.front().first);
                m_iconifyLater.erase(m_iconifyLater.begin());
            }
            if (done())
                return true;
            if (steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(milliseconds(10));
        }
    }

    // What a click on the taskbar entry does.
    void deiconify(unsigned long window)
    {
        m_iconified.erase(std::remove(m_iconified.begin(), m_iconified.end(), window), m_iconified.end());
        XMapWindow(m_display, window);
        setState(window, NormalState);
        XFlush(m_display);
    }

private:
    void setState(Window window, long state)
    {
        long data[2] = {state, static_cast<long>(None)};
        XChangeProperty(m_display, window, m_wmState, m_wmState, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(data), 2);
    }

    void iconify(Window window)
    {
        if (std::find(m_iconified.begin(), m_iconified.end(), window) == m_iconified.end())
            m_iconified.push_back(window);
        setState(window, IconicState);
    }

    void honourIconifyRequest(Window window)
    {
        ++m_iconifyRequests;
        XUnmapWindow(m_display, window);
        iconify(window);
        XFlush(m_display);
    }

    void handle(XEvent &event)
    {
        switch (event.type) {
        case MapRequest: {
            const Window window = event.xmaprequest.window;
            XWMHints *hints = XGetWMHints(m_display, window);
            const bool iconic = m_kind.readsInitialState && hints && (hints->flags & StateHint)
                                && hints->initial_state == IconicState;
            if (hints)
                XFree(hints);
            if (iconic) {
                iconify(window);
            } else {
                XMapWindow(m_display, window);
                setState(window, NormalState);
            }
            break;
        }
        case ConfigureRequest: {
            const XConfigureRequestEvent &request = event.xconfigurerequest;
            XWindowChanges changes{};
            changes.x = request.x;
            changes.y = request.y;
            changes.width = request.width;
            changes.height = request.height;
            changes.border_width = request.border_width;
            changes.sibling = request.above;
            changes.stack_mode = request.detail;
            XConfigureWindow(m_display, request.window, request.value_mask, &changes);
            break;
        }
        case ClientMessage:
            if (event.xclient.message_type == m_changeState && event.xclient.data.l[0] == IconicState) {
                if (m_kind.iconifiesAfter > milliseconds(0))
                    m_iconifyLater.emplace_back(event.xclient.window, steady_clock::now() + m_kind.iconifiesAfter);
                else
                    honourIconifyRequest(event.xclient.window);
            }
            break;
        default: break;
        }
        XFlush(m_display);
    }

    ManagerKind m_kind;
    Display *m_display = nullptr;
    Window m_root = 0;
    Window m_owner = 0;
    Atom m_wmState = 0;
    Atom m_changeState = 0;
    std::vector<unsigned long> m_iconified;
    int m_iconifyRequests = 0;
    std::vector<std::pair<Window, steady_clock::time_point>> m_iconifyLater;
};

class FrameTest : public E2eTest {
protected:
    // The viewable window whose top-left corner is `corner`, such as a menu.
    std::optional<WindowInfo> viewableAt(QPoint corner)
    {
        for (const WindowInfo &info : windows().all())
            if (info.viewable && info.geometry.topLeft() == corner)
                return info;
        return std::nullopt;
    }

    bool menuOpen(int index) { return viewableAt(menuTopLeft(index)).has_value(); }

    // The tooltip: a small viewable window with the tooltip's pale yellow.
    std::optional<QRect> tooltip()
    {
        for (const WindowInfo &info : windows().all()) {
            if (!info.viewable || info.geometry.height() > 40 || info.geometry.width() > 300
                || info.geometry.width() < 8)
                continue;
            const QColor ground = screen().color(info.geometry.topLeft() + QPoint(2, info.geometry.height() / 2));
            if (ground == QColor(0xFF, 0xFF, 0xE1))
                return info.geometry;
        }
        return std::nullopt;
    }

    // The arrow the program shows over the main window's bare surface,
    // once it has handled the pointer's move there.
    CursorImage plainCursor()
    {
        input().moveTo(onMain(kBareSurfacePoint));
        EXPECT_TRUE(waitUntil([&] { return isArrow(screen().cursor()); }, 5s)) << "the surface shows the arrow";
        return screen().cursor();
    }

    void openCodeWindow()
    {
        input().click(toolButtonCentre(kToolButtons[7]));
        const WindowId window = windows().waitForTitled(kCodeWindowTitle, Visibility::Viewable);
        ASSERT_EQ(windows().geometry(window), kCodeWindowRect);
    }
};

TEST_F(FrameTest, DraggingTheCaptionMovesTheMainWindowWithEitherButton)
{
    startToMainWindow();
    const WindowId main = mainWindow();
    input().drag(onMain(kCaptionPoint), onMain(kCaptionPoint) + QPoint(-120, 75));
    EXPECT_TRUE(waitUntil([&] { return windows().geometry(main) == kMainWindowRect.translated(-120, 75); }, 2s))
        << "at " << windows().geometry(main).x() << "," << windows().geometry(main).y();

    const QPoint grip = kMainWindowRect.topLeft() + QPoint(-120, 75) + kCaptionPoint;
    input().drag(grip, grip + QPoint(200, -40), Button::Right);
    EXPECT_TRUE(waitUntil([&] { return windows().geometry(main) == kMainWindowRect.translated(80, 35); }, 2s));
}

TEST_F(FrameTest, TheMainWindowsBorderShowsTheDefaultCursorAndIgnoresDrags)
{
    startToMainWindow();
    const WindowId main = mainWindow();
    const CursorImage plain = plainCursor();
    // The swatch shows the cross, which only the program can take back: once
    // it is gone, the program has handled the move onto the border.
    input().moveTo(onMain(kSwatch));
    ASSERT_TRUE(waitUntil([&] { return !isArrow(screen().cursor()); }, 5s)) << "the swatch shows the cross";
    const CursorImage cross = screen().cursor();
    input().moveTo(onMain(kEastBorderPoint));
    ASSERT_TRUE(waitUntil([&] { return !(screen().cursor() == cross); }, 5s));
    EXPECT_EQ(screen().cursor(), plain);

    // A caption drag after the border drag: once the window has moved, the
    // border drag has been handled, and it changed neither place nor size.
    input().drag(onMain(kEastBorderPoint), onMain(kEastBorderPoint) + QPoint(60, 30));
    input().drag(onMain(kCaptionPoint), onMain(kCaptionPoint) + QPoint(10, 10));
    const QPoint moved = kMainWindowRect.topLeft() + QPoint(10, 10);
    EXPECT_TRUE(waitUntil([&] { return windows().geometry(main).topLeft() == moved; }, 5s));
    EXPECT_EQ(windows().geometry(main), kMainWindowRect.translated(10, 10));
}

TEST_F(FrameTest, DraggingThePreviewWindowsEastBorderResizesItAndItReappearsAsLeft)
{
    startToMainWindow();
    const CursorImage plain = plainCursor();
    input().click(toolButtonCentre(kToolButtons[6]));
    // The first showing starts the browser engine, which takes its time on a busy machine.
    const WindowId preview = windows().waitForTitled(kPreviewWindowTitle, Visibility::Viewable, 60s);
    ASSERT_EQ(windows().geometry(preview), kPreviewWindowRect);
    const QPoint east = kPreviewWindowRect.topLeft() + QPoint(kPreviewWindowRect.width() - 6, 150);

    // From the caption, which shows the arrow whatever the page is doing,
    // to the border: only the program can change the arrow.
    input().moveTo(kPreviewWindowRect.topLeft() + QPoint(200, 12));
    ASSERT_TRUE(waitUntil([&] { return screen().cursor() == plain; }, 10s)) << "the caption shows the arrow";
    input().moveTo(east);
    EXPECT_TRUE(waitUntil([&] { return !(screen().cursor() == plain); }, 10s))
        << "the east border shows the sizing cursor";
    EXPECT_FALSE(isArrow(screen().cursor()));

    input().drag(east, east + QPoint(90, 40));
    const QRect resized(kPreviewWindowRect.topLeft(), QSize(435 + 90, 272));
    EXPECT_TRUE(waitUntil([&] { return windows().geometry(preview) == resized; }, 10s));

    // Closed with its close button and shown again, it is where and as the
    // user left it.
    input().click(resized.topLeft() + QPoint(resized.width() - 22 + 8, 5 + 9));
    windows().waitUntilNotViewable(preview);
    input().click(toolButtonCentre(kToolButtons[6]));
    // The browser may give the window a new native window: found by title again.
    const WindowId again = windows().waitForTitled(kPreviewWindowTitle, Visibility::Viewable, 60s);
    EXPECT_EQ(windows().geometry(again), resized);
}

TEST_F(FrameTest, AWindowLargerThanItsPicturesShowsTheBackgroundWhereTheyEnd)
{
    startToMainWindow();
    openCodeWindow();
    const WindowId code = windows().waitForTitled(kCodeWindowTitle, Visibility::Viewable);

    // Moved to the screen's corner and pulled out wider than 81 + 1024 + 94
    // and taller than 49 + 800 + 12, the frame shows its background colour
    // where the pictures end: they are neither stretched nor tiled.
    const QPoint caption = kCodeWindowRect.topLeft() + QPoint(150, 15);
    input().drag(caption, caption - kCodeWindowRect.topLeft());
    ASSERT_TRUE(waitUntil([&] { return windows().geometry(code).topLeft() == QPoint(0, 0); }, 2s));
    const QPoint corner = windows().geometry(code).bottomRight() - QPoint(5, 5);
    input().drag(corner, QPoint(1270, 900));
    ASSERT_TRUE(waitUntil([&] { return windows().geometry(code).width() > 1220; }, 2s));
    const QRect wide = windows().geometry(code);
    ASSERT_GT(wide.height(), 49 + 800 + 12);
    // Each point is given time to be painted after the last resize.
    const QColor background(207, 207, 207);
    auto shows = [&](QPoint at, QColor colour) { return waitUntil([&] { return screen().color(at) == colour; }, 2s); };
    EXPECT_TRUE(shows(QPoint(81 + 1024 + 20, 30), background)) << "title band";
    EXPECT_TRUE(shows(QPoint(10 + 1024 + 20, wide.bottom() - 5), background)) << "bottom band";
    EXPECT_TRUE(shows(QPoint(1, 49 + 800 + 3), background)) << "below the west border picture";
    EXPECT_NE(screen().color(QPoint(1, 49 + 400)), background) << "west border picture";
}

TEST_F(FrameTest, PointingAtViewWhileFileIsOpenSwitchesMenusWithoutAClick)
{
    startToMainWindow();
    input().click(menuButtonCentre(0));
    ASSERT_TRUE(waitUntil([&] { return menuOpen(0); }, 2s)) << windows().describe();

    const auto moved = steady_clock::now();
    input().moveTo(menuButtonCentre(1));
    ASSERT_TRUE(waitUntil([&] { return menuOpen(1); }, 2s, 5ms)) << windows().describe();
    const auto took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - moved);
    std::printf("View menu open %lld ms after the pointer reached its button\n", static_cast<long long>(took.count()));
    // The menu timer switches at one of its 100 ms ticks; the bound only tells
    // that from a switch that waited for something else, with room for a
    // loaded machine.
    EXPECT_LE(took, 1000ms);
    EXPECT_FALSE(menuOpen(0));

    input().moveTo(menuButtonCentre(2));
    ASSERT_TRUE(waitUntil([&] { return menuOpen(2); }, 2s, 5ms));
    EXPECT_FALSE(menuOpen(1));
    input().key("Escape");
    EXPECT_TRUE(waitUntil([&] { return !menuOpen(2); }, 2s));
}

TEST_F(FrameTest, AltFOpensTheFileMenu)
{
    startToMainWindow();
    const WindowId main = mainWindow();
    input().moveTo(onMain(kBareSurfacePoint));
    windows().focus(main);
    input().key("alt+f");
    EXPECT_TRUE(waitUntil([&] { return menuOpen(0); }, 2s)) << windows().describe();
    EXPECT_FALSE(menuOpen(1));
    input().key("Escape");
    EXPECT_TRUE(waitUntil([&] { return !menuOpen(0); }, 2s));
}

TEST_F(FrameTest, EachToolBarButtonShowsItsTooltip)
{
    startToMainWindow();
    for (const ToolButton &button : kToolButtons) {
        input().moveTo(toolButtonCentre(button));
        const QImage expected = expectedInk(button.tooltip);
        QImage shown;
        const bool found = waitUntil(
            [&] {
                const std::optional<QRect> tip = tooltip();
                // Inside the tooltip's one-pixel frame.
                shown = tip ? inkOf(screen().grab(tip->adjusted(1, 1, -1, -1))) : QImage();
                return sameInk(shown, expected);
            },
            4s);
        EXPECT_TRUE(found) << button.tooltip << ": shown " << shown.width() << "x" << shown.height() << ", expected "
                           << expected.width() << "x" << expected.height();
    }
}

TEST_F(FrameTest, TitleShowsWhetherTheWindowIsActive)
{
    startToMainWindow();
    const WindowId main = mainWindow();
    windows().focus(main);
    EXPECT_TRUE(waitUntil([&] { return isBluish(screen().color(onMain(kMenuStripPoint))); }, 2s));

    TestWindow other(x(), "another program", {QRect(900, 700, 200, 100)});
    windows().focus(other.id());
    EXPECT_TRUE(waitUntil([&] { return isGreyish(screen().color(onMain(kMenuStripPoint))); }, 2s));

    windows().focus(main);
    EXPECT_TRUE(waitUntil([&] { return isBluish(screen().color(onMain(kMenuStripPoint))); }, 2s));
}

class MinimiseTest : public FrameTest, public testing::WithParamInterface<ManagerKind> {};

TEST_P(MinimiseTest, HidesTheProgramBehindOneTaskbarEntryAndRestoringBringsItBack)
{
    Program &program = startToMainWindow();
    const WindowId main = mainWindow();
    StandInWindowManager manager(server().display(), GetParam());

    // Windows, not the button's tooltip, which may come and go.
    auto programWindowsViewable = [&] {
        int viewable = 0;
        for (const WindowInfo &info : windows().all())
            viewable += info.viewable && info.geometry.height() > 40 && windows().pid(info.id) == program.pid();
        return viewable;
    };
    input().click(onMain(kMinimisePoint));
    // None of these managers offers the extended hints, so the program also asks the ICCCM way. That request must
    // be served before the entry is given back: served later, it would iconify the entry again.
    ASSERT_TRUE(manager.serveUntil(
        [&] {
            return !windows().isViewable(main) && manager.iconified().size() == 1 && manager.iconifyRequests() >= 1;
        },
        3s))
        << windows().describe();
    const WindowId entry = manager.iconified().front();
    EXPECT_EQ(windows().title(entry), kApplicationTitle);
    // Its place may reach the window manager just after the map request.
    EXPECT_TRUE(manager.serveUntil([&] { return windows().geometry(entry) == kMainWindowRect; }, 3s))
        << "restored in the main window's place, not " << windows().geometry(entry).width() << "x"
        << windows().geometry(entry).height();
    EXPECT_EQ(programWindowsViewable(), 0);

    manager.deiconify(entry);
    ASSERT_TRUE(manager.serveUntil([&] { return windows().isViewable(main) && !windows().isViewable(entry); }, 3s))
        << windows().describe();
    EXPECT_EQ(windows().geometry(main), kMainWindowRect);
    EXPECT_EQ(programWindowsViewable(), 1);
}

const ManagerKind kManagerKinds[] = {
    {"SelectionOwner", true, true},
    {"IcccmOnly", false, true},
    {"IcccmOnlyMappingIconicWindowsAsNormal", false, false, 300ms},
};
INSTANTIATE_TEST_SUITE_P(WindowManagers, MinimiseTest, testing::ValuesIn(kManagerKinds),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(FrameTest, WithoutAWindowManagerMinimiseLeavesTheWindowsWhereTheyAre)
{
    startToMainWindow();
    const WindowId main = mainWindow();
    input().click(onMain(kMinimisePoint));
    // A caption drag after the click: the window it moves is still there.
    input().drag(onMain(kCaptionPoint), onMain(kCaptionPoint) + QPoint(10, 10));
    EXPECT_TRUE(waitUntil([&] { return windows().geometry(main) == kMainWindowRect.translated(10, 10); }, 5s))
        << "the window took the drag that followed the click";
    EXPECT_TRUE(windows().isViewable(main)) << "with nothing to come back from, the windows stay";
}

} // namespace
