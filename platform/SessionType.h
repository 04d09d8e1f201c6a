#pragma once
// Whether the program runs in a Wayland session. There it is an X client of
// the desktop's XWayland server, which shows it nothing of native Wayland
// windows, so the screen cannot be read; the desktop's portal picks colours.

#include <optional>

bool IsWaylandSession();

// Forces the answer for tests; nullopt asks the session again.
void SetWaylandSessionOverride(std::optional<bool> wayland);
