# Pure sources of app/
list(APPEND TAVREL_CORE_SOURCES
  app/ProgramFiles.cpp
  app/StartupWait.cpp
)
