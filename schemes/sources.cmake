# Sources of schemes/
list(APPEND TAVREL_CORE_SOURCES
  schemes/SchemeFile.cpp
  schemes/SchemeListFile.cpp
)
list(APPEND TAVREL_UI_SOURCES
)
