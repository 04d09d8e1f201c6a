#pragma once
// The program's own connection to the X display that Qt uses, for reading the
// pointer and the screen's pixels, and the few Xlib helpers those reads share.
// Reads are round trips of their own and never mix with Qt's event stream.

#include "base/HexColour.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>

// Null when Qt does not run on X11 or the display cannot be opened.
Display *ScreenDisplay();

// The same connection as xcb sees it, for the requests made many times a
// second: a reply is awaited with fewer system calls than Xlib makes, and a
// flush only writes (XFlush also looks for events to read). Xlib's own
// requests still go out first, in order.
inline xcb_connection_t *XcbOf(Display *display)
{
    return XGetXCBConnection(display);
}

// The pointer, and the root window of the screen it is on.
bool QueryPointer(Display *display, Window &root, int &x, int &y, unsigned int &buttons);

// The root that the pointer was last seen on (GetCursorPos notes it): a read
// follows the reading of the pointer, so this spares it a second round trip.
void NotePointerRoot(Window root);
Window RootOfPointer(Display *display); // asks the server when none is noted

// The padding of each line of an image of `depth` as the server sends and
// takes it, in bits.
int ScanlinePad(Display *display, int depth);

// Whether the server's images of `depth` on `screen` hold each pixel as a
// QImage::Format_RGB32 picture does: 32 bits, blue in the lowest byte, lines
// not padded further.
bool ImagesAreRgb32(Display *display, int screen, int depth);

// The screen number of a root window.
int ScreenOf(Display *display, Window root);

// Turns the raw pixels of an image read from a screen into colours.
class PixelDecoder {
public:
    PixelDecoder(Display *display, int screen);
    TColor Colour(unsigned long pixel) const;

private:
    // Where one channel lies in a true-colour pixel, worked out once.
    struct Channel {
        explicit Channel(unsigned long mask);
        int operator()(unsigned long pixel) const;
        unsigned long mask;
        int shift;
        int width;
        unsigned long maximum;
    };
    Display *m_display;
    int m_screen;
    Visual *m_visual;
    bool m_trueColour;
    Channel m_red, m_green, m_blue;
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
