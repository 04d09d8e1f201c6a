#pragma once
// The platform: the operating system's services as the windows use them, and
// the only header of platform/ that the rest of the program includes. What
// depends on the display system (reading the screen, finding windows, the
// window manager) is built from platform/x11/ here; a port to another session
// or system implements this header anew. The dialogs and the browser control
// are classes of their own, declared in the headers included below.

#include "base/HexColour.h"
#include "base/TickCount.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QTextBrowser;
class QWidget;

// --- Message boxes -----------------------------------------------------------
// Message boxes with the flags and results the program's windows use, and
// Chinese button captions.

enum : unsigned {
    MB_OK = 0x0,
    MB_YESNO = 0x4,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = MB_ICONSTOP,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Modal to the whole program; returns IDOK, IDYES or IDNO.
int MessageBox(const QString &text, const QString &caption, unsigned flags, QWidget *owner = nullptr);

// --- The pointer and the screen ----------------------------------------------
// The pointer position and the colour of one pixel of the screen, both in the
// device pixels of the screen that the pointer is on. Under X11 the pixel is
// read from that screen's root window, so it is what the display shows, the
// windows of other programs included.

// The pointer position on its screen.
QPoint GetCursorPos();

// True when the last GetCursorPos found the left button already up on the
// display, although its release may not have reached the program yet. False
// when it was held or could not be asked (a stand-in pointer, no X11).
bool LeftButtonUpAtLastQuery();

// The colour of the pixel at `position` on the screen that the pointer is on;
// nothing when the screen cannot be read (no display, a position off it).
std::optional<TColor> ReadScreenPixel(QPoint position);

// What the two functions above do, so that tests and measurements can stand
// in a pointer and a screen of their own, or count the reads. An empty
// function puts the real one back.
using CursorPosFunction = std::function<QPoint()>;
using ScreenPixelFunction = std::function<std::optional<TColor>(QPoint)>;
void SetCursorPosFunction(CursorPosFunction function);
void SetScreenPixelFunction(ScreenPixelFunction function);

// The real pointer and screen, whatever is set above.
QPoint RealCursorPos();
std::optional<TColor> RealScreenPixel(QPoint position);

// --- Windows of the display --------------------------------------------------
// Lookup of any top-level window of the display by its exact title, whichever
// program made it and whether or not it is mapped.

// False when there is no X display (as on the offscreen test platform).
bool FindWindowByTitle(const QString &title);

// --- The square of pixels around the pointer ---------------------------------
// The square of screen pixels around a point, for the picker's loupe: one
// read of 11 x 11 pixels from the screen that the pointer is on, never more.

struct ScreenBlock {
    static constexpr int Radius = 5;
    static constexpr int Size = 2 * Radius + 1;

    // Row by row from the top left; nothing where the square leaves the screen.
    std::array<std::optional<TColor>, Size * Size> pixels{};

    std::optional<TColor> At(int column, int row) const { return pixels[row * Size + column]; }
    std::optional<TColor> Centre() const { return At(Radius, Radius); }
    // The square around `centre`, in screen coordinates.
    static QRect Around(QPoint centre) { return {centre - QPoint(Radius, Radius), QSize(Size, Size)}; }
};

// Nothing when the screen cannot be read at all (no display, the whole
// square off the screen).
std::optional<ScreenBlock> ReadScreenBlock(QPoint centre);

// What ReadScreenBlock does, for tests and measurements; empty puts the real one back.
using ScreenBlockFunction = std::function<std::optional<ScreenBlock>(QPoint)>;
void SetScreenBlockFunction(ScreenBlockFunction function);
std::optional<ScreenBlock> RealScreenBlock(QPoint centre);

// Whether blocks around the pointer can be read for a loupe: on X11, or
// wherever a stand-in for ReadScreenBlock is set.
bool ScreenBlocksReadable();

// --- Moving the pointer ------------------------------------------------------
// Moves the pointer, as the picker's arrow keys do. The server takes the move
// as a real one: the windows under the pointer see a motion.

void SetCursorPos(QPoint position); // screen coordinates; the server keeps it on the screen

// What SetCursorPos does, for tests; empty puts the real one back.
using CursorWarpFunction = std::function<void(QPoint)>;
void SetCursorWarpFunction(CursorWarpFunction function);

// --- The session -------------------------------------------------------------
// Whether the program runs in a Wayland session. There it is an X client of
// the desktop's XWayland server, which shows it nothing of native Wayland
// windows, so the screen cannot be read; the desktop's portal picks colours.

bool IsWaylandSession();

// Forces the answer for tests; nullopt asks the session again.
void SetWaylandSessionOverride(std::optional<bool> wayland);

// --- The clipboard -----------------------------------------------------------
// The clipboard as plain text, the one format the program exchanges.

// The clipboard's text; empty when it holds none.
QString ClipboardText();

// Puts text on the clipboard, replacing what it held. The program serves the
// text for as long as it runs, whichever window has the focus.
void SetClipboardText(const QString &text);

// --- The desktop's open ------------------------------------------------------
// The desktop's "open" of an address: a web address goes to the user's
// default web browser. Whether anything opened is not reported back; the
// desktop shows its own complaint, if any.

void ShellOpen(const QString &address);

// Opens a local file with the desktop's program for it (its default web
// browser for a page), through xdg-open. Returns at once; when the opener
// cannot be started or reports that it failed, `failed` is called later
// with the reason, in the program's language.
void ShellOpenFile(const QString &path, std::function<void(const QString &reason)> failed);

// Tests stand in their own opener; an empty function puts the desktop's back.
using ShellOpenFunction = std::function<void(const QString &address)>;
void SetShellOpenFunction(ShellOpenFunction function);

// --- The help viewer ---------------------------------------------------------
// The help viewer: shows a help document (HTML) in a window of its own. Like
// a system help viewer it is given a file name without a folder and finds the
// file by its own rules: the program's folder first, then the current folder.
// When it finds nothing it says so itself, in a message box.

// Opens the document at its contents (its beginning) and brings the help
// window forward. The window is made on first use and reused afterwards.
void ShowHelpContents(const QString &fileName);

// Where ShowHelpContents would find the file; empty when it finds none.
QString FindHelpFile(const QString &fileName);

// The help window and its browser, or nullptr before the first showing.
QWidget *HelpWindow();
QTextBrowser *HelpBrowser();

// --- System colours ----------------------------------------------------------
// The system colours the editor paints with, taken from the application
// palette at the moment they are asked for.

enum SysColourIndex { COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_BTNFACE = 15 };

TColor GetSysColor(SysColourIndex index);

inline QColor ToQColor(TColor c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
inline TColor FromQColor(const QColor &c)
{
    return RGBColour(c.red(), c.green(), c.blue());
}

// --- Fonts -------------------------------------------------------------------
// The interface fonts by the names the windows use: "宋体" (SimSun) maps to a
// Song-style CJK face, "MS Sans Serif" to a plain sans face.

void InstallFontSubstitutes();

// Loads the system's font configuration on a thread of its own, so that the
// first text the windows lay out does not wait for it: started in main while
// the accessibility bridge waits for the session bus (StartAccessibility),
// and finished (joined) before the first window is made. Finishing without a
// start does nothing.
void StartFontWarmUp();
void FinishFontWarmUp();

// --- Accessibility -----------------------------------------------------------
// Starts Qt's accessibility bridge now rather than at the first widget
// change. The bridge connects to the session bus, and where there is none
// (a bare X session) the bus daemon is started and waited for: a wait of
// several milliseconds in which the main thread does nothing.
void StartAccessibility();

// "宋体" at the given character height in pixels (12 for the interface).
QFont SongFont(int pixelHeight = 12);
// "MS Sans Serif" at the given height in pixels (11 for code boxes).
QFont SansSerifFont(int pixelHeight = 11);

// --- The window manager ------------------------------------------------------
// True when a window manager runs (or the session is no X11 one, whose own
// shell is one); without it an iconified window could never come back.
bool WindowManagerRunning();
// Whether the window manager has marked the window iconic (its WM_STATE).
bool IconicForWindowManager(WId window);
// Shows `window` iconified: the window manager gives it a taskbar entry only.
void ShowIconified(QWidget *window);
// Calls `marked` each time the window manager marks `window` iconic, for as
// long as `window` lives. Its exposure alone cannot tell a restore from a
// manager that maps the window as normal before it honours the request.
void WatchIconic(QWidget *window, std::function<void()> marked);

#include "platform/BrowserControl.h"
#include "platform/ColorDialog.h"
#include "platform/ColourPortal.h"
#include "platform/FileDialogs.h"
#include "platform/InputBox.h"
#include "platform/OverlayWindow.h"
