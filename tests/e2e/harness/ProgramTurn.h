#pragma once
// Waits that prove the program has had its turn: a "nothing happened" check
// made after one of them cannot pass merely because the program was slow.

#include "Input.h"
#include "Screen.h"
#include "Tavrel.h"

namespace e2e::tavrel {

// The arrow points from its top-left corner; the cross, the sizing cursors
// and the server's own cursor have their hot spot in the middle.
inline bool isArrow(const CursorImage &cursor)
{
    return cursor.hotSpot.x() < cursor.image.width() / 4 && cursor.hotSpot.y() < cursor.image.height() / 4;
}

// Points at the bare surface (the arrow), the swatch (the cross) and the
// surface again: only the program changes the cursor from one to the other,
// and only while the main window takes the pointer. True once it has done
// both, which means that everything sent before has been handled and no
// modal window holds the program.
bool mainWindowTakesThePointer(Input &input, Screen &screen);

} // namespace e2e::tavrel
