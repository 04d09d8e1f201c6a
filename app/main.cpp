// The entry point: one copy at a time, every window created once, three
// seconds of splash, then the message loop until the main window closes.

#include "app/Forms.h"
#include "app/StartupWait.h"
#include "app/Unit6.h"
#include "base/TickCount.h"
#include "platform/Platform.h"
#include "widgets/Application.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWindow>
#include <ctime>

namespace {

const QString applicationTitle = QStringLiteral("Tavrel");

// Maps and paints the splash before the pause, in which nothing else is processed.
void ShowAndPaintAtOnce(QWidget *window)
{
    window->show();
    for (int i = 0; i < 200 && !window->windowHandle()->isExposed(); ++i) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        if (!window->windowHandle()->isExposed()) {
            timespec step{0, 1'000'000};
            nanosleep(&step, nullptr);
        }
    }
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::sendPostedEvents();
}

void SleepBriefly()
{
    timespec step{0, 10'000'000};
    nanosleep(&step, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    // Positions, window lookup by title and screen pixels need X11, also in a
    // Wayland session.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    TApplication application(argc, argv);
    try {
        if (FindWindowByTitle(applicationTitle)) {
            MessageBox(QStringLiteral("程序已经运行!"), QStringLiteral(" 警告"), MB_OK | MB_ICONSTOP);
            return 0;
        }
        // The fonts load on their own thread while the main thread waits for
        // the accessibility bridge's bus; one after the other, both would
        // fall into the main window's creation. Started before the
        // application object, the font thread slowed its connection to the
        // display as much as it saved.
        StartFontWarmUp();
        StartAccessibility();
        application.Initialize();
        application.SetTitle(applicationTitle);
        CreateForms(application);
        ShowAndPaintAtOnce(Form6);
        WaitSeconds(3, GetTickCount, SleepBriefly);
        Form6->Close();
        application.Run();
    } catch (const std::exception &error) {
        application.ShowException(error);
    }
    return 0;
}
