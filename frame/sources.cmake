# Sources of frame/: the size rules and drag arithmetic are pure logic.
list(APPEND TAVREL_CORE_SOURCES
  frame/FrameGeometry.cpp
)
