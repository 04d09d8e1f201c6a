/*
 * Turns key names, text and pointer actions into fake X events. A key combination is split at '+';
 * the leading parts become modifier key codes, and the last becomes a key code plus a shift flag,
 * looked up in the server's keyboard mapping. key, keyDown and keyUp differ in which halves of the
 * stroke they ask sendKey for, and typeText sends one key per character. Clicks and drags are
 * built from moveTo, press and release, which sync after their event, so the steps reach the
 * server in order.
 */
#include "Input.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

namespace {

// A key code and whether shift must be held with it: on a US layout 'a' and 'A' share one code and
// differ in shift.
struct KeyStroke {
    KeyCode code = 0;
    bool shift = false;
};

std::string lower(std::string_view text)
{
    std::string result(text);
    // tolower takes unsigned char values or EOF, so a char that may be negative is cast first.
    for (char &c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

KeySym modifierKeysym(std::string_view name)
{
    // Modifier names match in any letter case, while key names keep theirs, since "a" and "A" are
    // different keysyms.
    const std::string n = lower(name);
    if (n == "ctrl" || n == "control")
        return XK_Control_L;
    if (n == "shift")
        return XK_Shift_L;
    if (n == "alt")
        return XK_Alt_L;
    if (n == "super" || n == "meta" || n == "win")
        return XK_Super_L;
    return NoSymbol;
}

KeySym keysymFor(std::string_view name)
{
    // Single characters bypass the name lookup because many have another X name: '+' is called
    // "plus", so XStringToKeysym would not find it.
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (c == '\n')
            return XK_Return;
        if (c == '\t')
            return XK_Tab;
        if (c >= 0x20 && c < 0x7F)
            return c; // Latin-1 keysyms equal the character codes
    }
    // XStringToKeysym needs a terminating zero, which a string_view does not promise, hence the
    // copy.
    const KeySym keysym = XStringToKeysym(std::string(name).c_str());
    if (keysym == NoSymbol)
        throw std::invalid_argument("unknown key name: " + std::string(name));
    return keysym;
}

KeyStroke strokeFor(::Display *display, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        throw std::invalid_argument("the keyboard mapping has no key for keysym " + std::to_string(keysym));
    // Level 0 without shift, level 1 with shift (the US layout Xvfb starts with).
    if (XkbKeycodeToKeysym(display, code, 0, 0) == keysym)
        return {code, false};
    // For 'A', level 0 of the key holds 'a' and level 1 holds 'A', so this is the case that asks
    // for shift.
    if (XkbKeycodeToKeysym(display, code, 0, 1) == keysym)
        return {code, true};
    return {code, false};
}

// "ctrl++" gives "ctrl" and then, with start at 5, the final '+' as a part of its own. "ctrl+"
// gives "ctrl" and an empty part, which sendKey rejects. The parts point into the caller's text
// and must not outlive it.
std::vector<std::string_view> split(std::string_view combination)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= combination.size()) {
        size_t end = combination.find('+', start);
        // A '+' that is the last character is the key itself ("ctrl++").
        if (end == start && end + 1 == combination.size())
            end = combination.size();
        if (end == std::string_view::npos)
            end = combination.size();
        parts.push_back(combination.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

Input::Input(XConnection &connection)
    : m_x(connection)
{
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_x.display(), &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest extension");
}

void Input::moveTo(QPoint position)
{
    // Screen -1 means the screen the pointer is on already.
    XTestFakeMotionEvent(m_x.display(), -1, position.x(), position.y(), CurrentTime);
    m_x.sync();
}

QPoint Input::pointer()
{
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(m_x.display(), m_x.root(), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
}

void Input::press(Button button)
{
    XTestFakeButtonEvent(m_x.display(), static_cast<unsigned int>(button), True, CurrentTime);
    m_x.sync();
}

void Input::release(Button button)
{
    XTestFakeButtonEvent(m_x.display(), static_cast<unsigned int>(button), False, CurrentTime);
    m_x.sync();
}

void Input::click(Button button)
{
    press(button);
    release(button);
}

void Input::click(QPoint position, Button button)
{
    moveTo(position);
    click(button);
}

void Input::doubleClick(QPoint position, Button button)
{
    moveTo(position);
    click(button);
    click(button);
}

void Input::drag(QPoint from, QPoint to, Button button, int steps)
{
    moveTo(from);
    press(button);
    steps = std::max(steps, 1);
    // Multiplying before dividing makes the last step land exactly on `to`, as QPoint division
    // rounds. From 0 to 10 in 4 steps the last offset is 10 * 4 / 4 = 10; dividing first would
    // round 2.5 to 3 and end at 12.
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * i / steps);
    release(button);
}

void Input::sendKey(std::string_view combination, bool down, bool up)
{
    const auto parts = split(combination);
    // Names are resolved before the first event is sent, so an unknown one throws without leaving
    // a modifier held down.
    if (parts.empty() || parts.back().empty())
        throw std::invalid_argument("bad key combination: " + std::string(combination));
    std::vector<KeyCode> modifiers;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const KeySym keysym = modifierKeysym(parts[i]);
        if (keysym == NoSymbol)
            throw std::invalid_argument("unknown modifier in " + std::string(combination));
        modifiers.push_back(XKeysymToKeycode(m_x.display(), keysym));
    }
    const KeyStroke stroke = strokeFor(m_x.display(), keysymFor(parts.back()));
    const KeyCode shift = XKeysymToKeycode(m_x.display(), XK_Shift_L);
    if (stroke.shift)
        modifiers.push_back(shift);

    ::Display *d = m_x.display();
    if (down) {
        for (KeyCode m : modifiers)
            XTestFakeKeyEvent(d, m, True, CurrentTime);
        XTestFakeKeyEvent(d, stroke.code, True, CurrentTime);
        m_x.sync();
    }
    if (up) {
        XTestFakeKeyEvent(d, stroke.code, False, CurrentTime);
        // Modifiers go up after the key and in reverse order: "ctrl+A" presses control, shift, a
        // and releases a, shift, control.
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
            XTestFakeKeyEvent(d, *m, False, CurrentTime);
        m_x.sync();
    }
}

void Input::key(std::string_view combination)
{
    sendKey(combination, true, true);
}

void Input::keyDown(std::string_view combination)
{
    // Key and modifiers stay down until keyUp gets the same combination; nothing here remembers
    // what is held.
    sendKey(combination, true, false);
}

void Input::keyUp(std::string_view combination)
{
    sendKey(combination, false, true);
}

void Input::typeText(std::string_view text)
{
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Checked per character while typing, so the text before a refused character has already
        // been sent. Bytes of multi-byte UTF-8 characters are refused here too.
        if (u >= 0x7F || (u < 0x20 && c != '\n' && c != '\t'))
            throw std::invalid_argument("typeText takes printable ASCII only");
        key(std::string_view(&c, 1));
    }
}

} // namespace e2e
