# Sources of editor/
list(APPEND TAVREL_CORE_SOURCES
  editor/HexColour.cpp
)
list(APPEND TAVREL_UI_SOURCES
  editor/Unit1.cpp
  editor/ColourEntry.cpp
  editor/MockScrollBar.cpp
  editor/ColourPicker.cpp
  editor/Loupe.cpp
)
