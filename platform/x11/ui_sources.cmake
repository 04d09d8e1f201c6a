# The platform's services as an X11 session offers them.
list(APPEND TAVREL_UI_SOURCES
  platform/x11/CursorWarp.cpp
  platform/x11/OverlayWindow.cpp
  platform/x11/ScreenBlock.cpp
  platform/x11/ScreenConnection.cpp
  platform/x11/ScreenPixel.cpp
  platform/x11/WindowLookup.cpp
  platform/x11/WindowManager.cpp
)
