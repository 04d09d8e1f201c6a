# Window-side sources of frame/
list(APPEND TAVREL_UI_SOURCES
  frame/FrameImage.cpp
  frame/Label.cpp
  frame/SpeedButton.cpp
  frame/NeoWin.cpp
  frame/MenuBar.cpp
  frame/FrameAccess.cpp
)
