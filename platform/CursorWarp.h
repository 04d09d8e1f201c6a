#pragma once
// Moves the pointer, as the picker's arrow keys do. The server takes the move
// as a real one: the windows under the pointer see a motion.

#include <QPoint>
#include <functional>

void SetCursorPos(QPoint position); // screen coordinates; the server keeps it on the screen

// What SetCursorPos does, for tests; empty puts the real one back.
using CursorWarpFunction = std::function<void(QPoint)>;
void SetCursorWarpFunction(CursorWarpFunction function);
