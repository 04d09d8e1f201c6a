#pragma once
// The program's own connection to the X display that Qt uses, for reading the
// pointer and the screen's pixels, and the few Xlib helpers those reads share.
// Reads are round trips of their own and never mix with Qt's event stream.

#include "editor/HexColour.h"

#include <X11/Xlib.h>

// Null when Qt does not run on X11 or the display cannot be opened.
Display *ScreenDisplay();

// The pointer, and the root window of the screen it is on.
bool QueryPointer(Display *display, Window &root, int &x, int &y, unsigned int &buttons);

// The root that the pointer was last seen on (GetCursorPos notes it): a read
// follows the reading of the pointer, so this spares it a second round trip.
void NotePointerRoot(Window root);
Window RootOfPointer(Display *display); // asks the server when none is noted

// The screen number of a root window.
int ScreenOf(Display *display, Window root);

// Turns the raw pixels of an image read from a screen into colours.
class PixelDecoder {
public:
    PixelDecoder(Display *display, int screen);
    TColor Colour(unsigned long pixel) const;

private:
    Display *m_display;
    int m_screen;
    Visual *m_visual;
    bool m_trueColour;
};

// Xlib's default error handler ends the program; while one of these lives, a
// failed request is only a failed read. Install it before the request and
// keep it until its reply has come.
class IgnoredXErrors {
public:
    IgnoredXErrors();
    ~IgnoredXErrors();
    IgnoredXErrors(const IgnoredXErrors &) = delete;
    IgnoredXErrors &operator=(const IgnoredXErrors &) = delete;

private:
    int (*m_previous)(Display *, XErrorEvent *);
};
