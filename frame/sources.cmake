# Sources of frame/
list(APPEND TAVREL_UI_SOURCES
  frame/NeoWin.cpp
)
