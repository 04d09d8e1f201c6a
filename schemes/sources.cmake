# Sources of schemes/
list(APPEND TAVREL_CORE_SOURCES
  schemes/SaveTarget.cpp
  schemes/SchemeFile.cpp
  schemes/SchemeListFile.cpp
)
list(APPEND TAVREL_UI_SOURCES
)
