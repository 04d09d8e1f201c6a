#include "platform/CursorWarp.h"

#include <QCursor>

// Xlib after Qt: its macros clash with Qt's names.
#include "platform/ScreenConnection.h"

namespace {
CursorWarpFunction cursorWarpFunction;
}

void SetCursorPos(QPoint position)
{
    if (cursorWarpFunction) {
        cursorWarpFunction(position);
        return;
    }
    if (Display *display = ScreenDisplay()) {
        XWarpPointer(display, None, RootOfPointer(display), 0, 0, 0, 0, position.x(), position.y());
        // Done before the next read of the pointer, which is a round trip on this connection.
        XFlush(display);
        return;
    }
    QCursor::setPos(position);
}

void SetCursorWarpFunction(CursorWarpFunction function)
{
    cursorWarpFunction = std::move(function);
}
