/*
 * Answers questions about the server's windows by asking the server anew on each call; only the
 * connection is kept. A walk of the window tree supplies the ids that the listing and finding
 * methods filter, and the wait methods repeat those checks through waitUntil, adding the window
 * list to the message when time runs out. A window can vanish between two requests, so failed
 * replies become empty results or skipped entries. This relies on the error handler that
 * XConnection installs, as Xlib's default one would end the process.
 */
#include "Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <sstream>

namespace e2e {

namespace {

std::string latin1ToUtf8(const unsigned char *data, size_t length)
{
    std::string result;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = data[i];
        if (c < 0x80) {
            result += static_cast<char>(c);
        } else {
            // Latin-1 bytes equal their code points, so two UTF-8 bytes are enough: 0xE9 (é) gives
            // 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            result += static_cast<char>(0xC0 | (c >> 6));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return result;
}

// Size first, then position, as X geometry strings have it: QRect(238, 88, 409, 438) becomes
// "409x438+238+88".
std::string rectText(const QRect &r)
{
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d+%d+%d", r.width(), r.height(), r.x(), r.y());
    return text;
}

} // namespace

Windows::Windows(XConnection &connection)
    : m_x(connection)
{}

// Walks depth first with its own stack. A parent comes before its descendants, and the root itself
// is left out.
std::vector<WindowId> Windows::tree()
{
    std::vector<WindowId> result;
    std::vector<WindowId> pending{m_x.root()};
    while (!pending.empty()) {
        const WindowId window = pending.back();
        pending.pop_back();
        ::Window root = 0, parent = 0;
        ::Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_x.display(), window, &root, &parent, &children, &count))
            continue; // gone meanwhile
        // Reverse, so that the depth-first walk lists children bottom to top.
        for (unsigned int i = count; i-- > 0;)
            pending.push_back(children[i]);
        if (children)
            XFree(children);
        if (window != m_x.root())
            result.push_back(window);
    }
    return result;
}

// Returns nullopt when the property is absent or the window is gone, but an empty string when the
// property exists without text. title() depends on this difference.
std::optional<std::string> Windows::textProperty(WindowId window, const char *property)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    // The length counts 32-bit units, so 65536 allows for 262,144 bytes of text. AnyPropertyType
    // accepts whatever encoding the program chose; the returned type then decides how to convert
    // it.
    if (XGetWindowProperty(m_x.display(), window, m_x.atom(property), 0, 65536, False, AnyPropertyType, &type, &format,
                           &items, &after, &data)
            != Success
        || type == None) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    std::string result;
    if (format == 8 && data) {
        if (type == XA_STRING) {
            result = latin1ToUtf8(data, items);
        } else if (type == m_x.atom("UTF8_STRING")) {
            result.assign(reinterpret_cast<const char *>(data), items);
        } else {
            // Other encodings, such as COMPOUND_TEXT, go through Xlib's converter. Its errors are
            // negative; a positive result counts characters that could not be converted, and that
            // text is still used. Only the first string of a list is taken, and if the conversion
            // fails the raw bytes are returned.
            XTextProperty text{data, type, format, items};
            char **list = nullptr;
            int count = 0;
            if (Xutf8TextPropertyToTextList(m_x.display(), &text, &list, &count) >= Success && count > 0) {
                result = list[0];
                XFreeStringList(list);
            } else {
                result.assign(reinterpret_cast<const char *>(data), items);
            }
        }
    }
    if (data)
        XFree(data);
    return result;
}

std::string Windows::wmName(WindowId window)
{
    return textProperty(window, "WM_NAME").value_or("");
}

std::string Windows::netWmName(WindowId window)
{
    return textProperty(window, "_NET_WM_NAME").value_or("");
}

std::string Windows::title(WindowId window)
{
    // A _NET_WM_NAME that is present but empty still wins; WM_NAME is read only when the property
    // is absent.
    if (auto net = textProperty(window, "_NET_WM_NAME"))
        return *net;
    return wmName(window);
}

bool Windows::exists(WindowId window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(m_x.display(), window, &attributes) != 0;
}

bool Windows::isViewable(WindowId window)
{
    XWindowAttributes attributes;
    // A mapped window below an unmapped ancestor has the state IsUnviewable, so it fails this
    // test, as does a window that is gone.
    return XGetWindowAttributes(m_x.display(), window, &attributes) && attributes.map_state == IsViewable;
}

QRect Windows::geometry(WindowId window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_x.display(), window, &attributes))
        return {};
    int x = 0, y = 0;
    ::Window child = 0;
    // The x and y among the attributes are relative to the parent, so the window's inner origin is
    // translated to root coordinates instead.
    if (!XTranslateCoordinates(m_x.display(), window, m_x.root(), 0, 0, &x, &y, &child))
        return {};
    return QRect(x, y, attributes.width, attributes.height);
}

std::optional<int> Windows::pid(WindowId window)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    std::optional<int> result;
    // Xlib returns format-32 items as an array of longs, even where a long has 64 bits, so the
    // value is read as unsigned long before it is narrowed.
    if (XGetWindowProperty(m_x.display(), window, m_x.atom("_NET_WM_PID"), 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data)
            == Success
        && type == XA_CARDINAL && format == 32 && items == 1)
        result = static_cast<int>(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return result;
}

// Not a snapshot: several requests are made for each window. One that is gone at the first request
// is skipped; one that goes later can be listed with an empty title or a null geometry.
std::vector<WindowInfo> Windows::all()
{
    std::vector<WindowInfo> result;
    for (const WindowId window : tree()) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_x.display(), window, &attributes))
            continue;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // Asked only for the parent, but Xlib allocates the list of children as well, and it must
        // be freed.
        if (XQueryTree(m_x.display(), window, &root, &parent, &children, &count) && children)
            XFree(children);
        WindowInfo info;
        info.id = window;
        info.parent = parent;
        info.title = title(window);
        info.geometry = geometry(window);
        info.viewable = attributes.map_state == IsViewable;
        result.push_back(info);
    }
    return result;
}

std::vector<WindowId> Windows::titled(const std::string &wanted, Visibility visibility)
{
    std::vector<WindowId> result;
    for (const WindowId window : tree()) {
        // The title is compared first, so the extra request for the map state is made only for
        // windows that match.
        if (title(window) == wanted && (visibility == Visibility::Any || isViewable(window)))
            result.push_back(window);
    }
    return result;
}

std::optional<WindowId> Windows::findTitled(const std::string &wanted, Visibility visibility)
{
    const auto found = titled(wanted, visibility);
    if (found.empty())
        return std::nullopt;
    // With several matches the first in tree order wins: an outer window before its descendants, a
    // lower sibling before a higher one.
    return found.front();
}

std::optional<WindowId> Windows::findAt(const QRect &wanted)
{
    for (const WindowId window : tree()) {
        if (isViewable(window) && geometry(window) == wanted)
            return window;
    }
    return std::nullopt;
}

WindowId Windows::waitForTitled(const std::string &wanted, Visibility visibility, std::chrono::milliseconds timeout)
{
    std::optional<WindowId> found;
    // The lambda stores what it finds, so the id returned is the one from the successful poll,
    // without a second search.
    if (!waitUntil([&] { return (found = findTitled(wanted, visibility)).has_value(); }, timeout))
        throw Timeout("no " + std::string(visibility == Visibility::Viewable ? "viewable " : "") + "window titled \""
                      + wanted + "\" after " + std::to_string(timeout.count()) + " ms; windows:\n" + describe());
    return *found;
}

WindowId Windows::waitForAt(const QRect &wanted, std::chrono::milliseconds timeout)
{
    std::optional<WindowId> found;
    if (!waitUntil([&] { return (found = findAt(wanted)).has_value(); }, timeout))
        throw Timeout("no viewable window at " + rectText(wanted) + " after " + std::to_string(timeout.count())
                      + " ms; windows:\n" + describe());
    return *found;
}

void Windows::waitUntilNoneTitled(const std::string &wanted, Visibility visibility, std::chrono::milliseconds timeout)
{
    // With Visibility::Viewable it is enough that the windows are hidden; with Any, no window may
    // carry the title any more.
    if (!waitUntil([&] { return titled(wanted, visibility).empty(); }, timeout))
        throw Timeout("a window titled \"" + wanted + "\" is still there after " + std::to_string(timeout.count())
                      + " ms; windows:\n" + describe());
}

void Windows::waitUntilViewable(WindowId window, std::chrono::milliseconds timeout)
{
    if (!waitUntil([&] { return isViewable(window); }, timeout))
        throw Timeout("window " + std::to_string(window) + " not viewable after " + std::to_string(timeout.count())
                      + " ms; windows:\n" + describe());
}

void Windows::waitUntilNotViewable(WindowId window, std::chrono::milliseconds timeout)
{
    if (!waitUntil([&] { return !isViewable(window); }, timeout))
        throw Timeout("window " + std::to_string(window) + " still viewable after " + std::to_string(timeout.count())
                      + " ms; windows:\n" + describe());
}

void Windows::focus(WindowId window)
{
    // The server refuses focus for a window that is not viewable, and that error is swallowed, so
    // wait for the window to be viewable first. If it later stops being viewable, focus reverts to
    // PointerRoot.
    XSetInputFocus(m_x.display(), window, RevertToPointerRoot, CurrentTime);
    m_x.sync();
}

WindowId Windows::focused()
{
    ::Window window = 0;
    int revert = 0;
    // The result may also be 0 (None) or 1 (PointerRoot), neither of which is a real window id.
    XGetInputFocus(m_x.display(), &window, &revert);
    return window;
}

std::string Windows::describe()
{
    std::ostringstream out;
    for (const WindowInfo &w : all()) {
        // Untitled hidden windows are left out to keep failure messages short.
        if (w.title.empty() && !w.viewable)
            continue;
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", w.id);
        out << "  " << id << " \"" << w.title << "\" " << rectText(w.geometry)
            << (w.viewable ? " viewable" : " hidden");
        if (auto p = pid(w.id))
            out << " pid " << *p;
        out << "\n";
    }
    return out.str();
}

} // namespace e2e
