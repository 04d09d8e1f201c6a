# Window-side sources of schemes/
list(APPEND TAVREL_UI_SOURCES
  schemes/SchemeStore.cpp
  schemes/SaveAsDelete.cpp
  schemes/SchemeFiles.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/install.cmake)
