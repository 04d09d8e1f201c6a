#include "ProgramTurn.h"

#include "Wait.h"

namespace e2e::tavrel {

bool mainWindowTakesThePointer(Input &input, Screen &screen)
{
    // First the arrow, so that the cross below can only be the program's
    // answer to this move, never a cursor that nothing has set yet.
    input.moveTo(OnMainWindow(kBareSurface));
    if (!waitUntil([&] { return isArrow(screen.cursor()); }, std::chrono::seconds(10)))
        return false;
    input.moveTo(OnMainWindow(kSwatch));
    if (!waitUntil([&] { return !isArrow(screen.cursor()); }, std::chrono::seconds(10)))
        return false;
    input.moveTo(OnMainWindow(kBareSurface));
    return waitUntil([&] { return isArrow(screen.cursor()); }, std::chrono::seconds(10));
}

} // namespace e2e::tavrel
