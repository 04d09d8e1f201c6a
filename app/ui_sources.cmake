# Window-side sources of app/
list(APPEND TAVREL_UI_SOURCES
  app/Forms.cpp
  app/Unit6.cpp
  app/SettingsFile.cpp
  app/ShellCommands.cpp
)
