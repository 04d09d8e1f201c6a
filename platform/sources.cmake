# Sources of platform/
list(APPEND TAVREL_CORE_SOURCES
  platform/Gbk.cpp
  platform/ProfileText.cpp
  platform/SafeFile.cpp
  platform/TickCount.cpp
  platform/UserStore.cpp
)
list(APPEND TAVREL_UI_SOURCES
)
