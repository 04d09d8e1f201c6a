// Widget tests run the real windows inside one application object on Qt's
// offscreen platform.
#include "platform/Platform.h"
#include "widgets/Application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle(QStringLiteral("Tavrel"));
    // The screen picker's tests read a stand-in screen, whatever desktop runs them.
    SetWaylandSessionOverride(false);
    return RUN_ALL_TESTS();
}
