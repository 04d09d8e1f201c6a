#pragma once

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
// The box a second copy shows before it gives up.
inline constexpr const char *kAlreadyRunningCaption = " 警告";

// From start to the main window: the three-second splash plus the start-up.
inline constexpr std::chrono::milliseconds kMainWindowTimeout = 10s;
// From start to the splash or to the warning box.
inline constexpr std::chrono::milliseconds kFirstWindowTimeout = 5s;

} // namespace e2e::tavrel
