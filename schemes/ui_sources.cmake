# Window-side sources of schemes/
list(APPEND TAVREL_UI_SOURCES
  schemes/SchemeStore.cpp
  schemes/SaveAsDelete.cpp
  schemes/SchemeFiles.cpp
)
