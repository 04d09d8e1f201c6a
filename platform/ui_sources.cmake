# Window-side sources of platform/ (Qt Widgets and X11)
list(APPEND TAVREL_UI_SOURCES
  platform/Application.cpp
  platform/ColourLabel.cpp
  platform/ColorDialog.cpp
  platform/ComboBox.cpp
  platform/DialogPlace.cpp
  platform/FileDialogs.cpp
  platform/Edit.cpp
  platform/Fonts.cpp
  platform/InputBox.cpp
  platform/Form.cpp
  platform/HelpViewer.cpp
  platform/Image.cpp
  platform/MessageBox.cpp
  platform/ColourPortal.cpp
  platform/CursorWarp.cpp
  platform/OverlayWindow.cpp
  platform/ScreenBlock.cpp
  platform/ScreenConnection.cpp
  platform/ScreenPixel.cpp
  platform/SessionType.cpp
  platform/Shape.cpp
  platform/ShellOpen.cpp
  platform/SysColours.cpp
  platform/WindowLookup.cpp
)
