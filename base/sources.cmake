# Sources of base/: the shared vocabulary, on QtCore alone.
list(APPEND TAVREL_CORE_SOURCES
  base/ContrastRatio.cpp
  base/CssColour.cpp
  base/FileNames.cpp
  base/Gbk.cpp
  base/Guard.cpp
  base/HexColour.cpp
  base/ModernStyle.cpp
  base/PageFile.cpp
  base/ProfileText.cpp
  base/ProgramFiles.cpp
  base/SafeFile.cpp
  base/SaveOrThrow.cpp
  base/SaveRecord.cpp
  base/SaveTarget.cpp
  base/TickCount.cpp
  base/UserStore.cpp
  base/Website.cpp
)
