#include "platform/Platform.h"

#include <QGuiApplication>
#include <QtGlobal>

namespace {
std::optional<bool> wanted;
}

bool IsWaylandSession()
{
    if (wanted)
        return *wanted;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    // What a Wayland session offers its programs: the compositor's socket,
    // and the session type that the login manager sets.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0;
}

void SetWaylandSessionOverride(std::optional<bool> wayland)
{
    wanted = wayland;
}
