// Where a frame window first opens when its designed place would leave part
// of it off the screen.
#include "frame/FrameGeometry.h"

#include <gtest/gtest.h>

namespace {

const QRect mainWindow(238, 88, 409, 438);

TEST(WholeOnScreen, KeepsTheDesignedPlaceWhereverItFits)
{
    EXPECT_EQ(frame::WholeOnScreen(mainWindow, QRect(0, 0, 1280, 1024)), mainWindow);
    // Exactly to the last pixel column and row.
    EXPECT_EQ(frame::WholeOnScreen(mainWindow, QRect(0, 0, 647, 526)), mainWindow);
    EXPECT_EQ(frame::WholeOnScreen(mainWindow, QRect()), mainWindow) << "no screen known";
}

TEST(WholeOnScreen, MovesJustEnoughToBeWhole)
{
    struct Case {
        QRect screen;
        QPoint place;
    } cases[] = {
        {{0, 0, 640, 512}, {231, 74}}, // 1280 x 1024 at twice the scale
        {{0, 0, 640, 1024}, {231, 88}}, // too narrow only: the top stays
        {{0, 0, 1280, 500}, {238, 62}}, // too low only
        {{300, 100, 1000, 800}, {300, 100}}, // a screen that starts further in
        {{0, 0, 300, 300}, {0, 0}}, // smaller than the window: its corner shows
    };
    for (const Case &c : cases) {
        const QRect place = frame::WholeOnScreen(mainWindow, c.screen);
        EXPECT_EQ(place.topLeft(), c.place) << c.screen.width() << "x" << c.screen.height();
        EXPECT_EQ(place.size(), mainWindow.size());
    }
}

} // namespace
