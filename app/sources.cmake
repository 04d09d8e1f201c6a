# Pure sources of app/
list(APPEND TAVREL_CORE_SOURCES
  app/StartupWait.cpp
)
# The help document, found by the help viewer in the program folder.
tavrel_program_file(app/help/tavrel.hlp tavrel.hlp)
