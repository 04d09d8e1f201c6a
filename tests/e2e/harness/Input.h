#pragma once

#include "XConnection.h"

#include <QPoint>

#include <string_view>

namespace e2e {

enum class Button { Left = 1, Middle = 2, Right = 3, WheelUp = 4, WheelDown = 5 };

// Real input events through the XTest extension: the server treats them as
// the user's own, so they reach whichever window is under the pointer or has
// the focus. Each call returns after the server has taken the events.
//
// Keys are named as X keysyms ("Return", "Escape", "BackSpace", "Tab",
// "Delete", "Left", "F1", "a", "A", "9") with optional modifiers joined by
// '+': "ctrl+v", "alt+f", "shift+Tab", "ctrl+shift+Home". The server's
// keyboard mapping decides the key codes; shift is added where a character
// needs it.
class Input {
public:
    explicit Input(XConnection &connection);

    void moveTo(QPoint position); // root coordinates
    QPoint pointer();
    void press(Button button = Button::Left);
    void release(Button button = Button::Left);
    void click(Button button = Button::Left);
    void click(QPoint position, Button button = Button::Left);
    void doubleClick(QPoint position, Button button = Button::Left);
    // Press at `from`, move in `steps` equal steps, release at `to`.
    void drag(QPoint from, QPoint to, Button button = Button::Left, int steps = 8);

    void key(std::string_view combination); // press and release
    void keyDown(std::string_view combination);
    void keyUp(std::string_view combination);
    // Printable ASCII and '\n' (Return), '\t' (Tab).
    void typeText(std::string_view text);

private:
    void sendKey(std::string_view combination, bool down, bool up);
    XConnection &m_x;
};

} // namespace e2e
