# Sources of platform/: the services behind platform/Platform.h. What depends
# on the display system comes from the folder TAVREL_PLATFORM names.
set(TAVREL_PLATFORM x11 CACHE STRING "The display system the platform layer is built for (a folder of platform/)")
list(APPEND TAVREL_UI_SOURCES
  platform/Accessibility.cpp
  platform/BrowserControl.cpp
  platform/Clipboard.cpp
  platform/ColorDialog.cpp
  platform/ColourPortal.cpp
  platform/FileDialogs.cpp
  platform/Fonts.cpp
  platform/HelpViewer.cpp
  platform/InputBox.cpp
  platform/MessageBox.cpp
  platform/SessionType.cpp
  platform/ShellOpen.cpp
  platform/SysColours.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/${TAVREL_PLATFORM}/ui_sources.cmake)
