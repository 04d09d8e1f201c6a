#pragma once

#include <QPoint>
#include <QRect>

#include <chrono>

// What every end-to-end test knows about the program from the outside.
namespace e2e::tavrel {

using namespace std::chrono_literals;

// The application's own hidden top-level window; its title marks a running copy.
inline constexpr const char *kApplicationTitle = "Tavrel";
inline constexpr const char *kMainWindowTitle = "              Tavrel 1.5";
inline constexpr QRect kMainWindowRect{238, 88, 409, 438};
inline constexpr QRect kSplashRect{239, 162, 364, 140};
inline constexpr QPoint kMainWindowOrigin = kMainWindowRect.topLeft();
// A main-window place (relative to its top-left corner) on the screen.
inline constexpr QPoint OnMainWindow(QPoint windowPoint)
{
    return kMainWindowOrigin + windowPoint;
}

// Main-window places, relative to its top-left corner.
// The field of slot `slot`: 1 to 7 down the group box, 8 the base colour's.
inline QRect FieldRect(int slot)
{
    if (slot == 8)
        return {156 + 100, 272 + 4, 80, 20};
    return {144 + 114, 80 + 16 + 24 * (slot - 1), 80, 20};
}
// Inside the field, where a click puts the caret.
inline QPoint FieldPoint(int slot)
{
    return FieldRect(slot).topLeft() + QPoint(50, 10);
}
// Right of any six characters, so only the field's background shows there.
inline QPoint FieldBackground(int slot)
{
    return FieldRect(slot).topLeft() + QPoint(70, 10);
}
// The centre of a tool bar button: the bar starts at (8, 48), its buttons
// are 23 pixels wide from its left edge, its separators 8.
inline constexpr QPoint ToolButtonCentre(int buttonsBefore, int separatorsBefore)
{
    return {8 + 23 * buttonsBefore + 8 * separatorsBefore + 11, 48 + 2 + 11};
}
// The File menu's top-left corner, two pixels below its button's bottom-left.
inline constexpr QPoint kFileMenuCorner{81, 25 + 16 + 2};
// A place on the main window's own surface, away from every control.
inline constexpr QPoint kBareSurface{138, 200};
// The swatch that the screen colour picker is dragged from.
inline constexpr QPoint kSwatch{144 + 224 + 8, 320 + 18 + 8};
// The box a second copy shows before it gives up.
inline constexpr const char *kAlreadyRunningCaption = " 警告";

// From start to the main window: the three-second splash plus the start-up.
inline constexpr std::chrono::milliseconds kMainWindowTimeout = 10s;
// From start to the splash or to the warning box.
inline constexpr std::chrono::milliseconds kFirstWindowTimeout = 5s;

} // namespace e2e::tavrel
