# Sources of editor/
list(APPEND TAVREL_UI_SOURCES
  editor/SlotDesigns.cpp
  editor/Unit1.cpp
  editor/SavePath.cpp
  editor/ColourEntry.cpp
  editor/MockScrollBar.cpp
  editor/ColourPicker.cpp
  editor/Loupe.cpp
  editor/Keyboard.cpp
  editor/MainWindowAccess.cpp
)
