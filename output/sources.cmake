# Sources of output/
list(APPEND TAVREL_CORE_SOURCES
  output/Stylesheet.cpp
  output/PageEncoding.cpp
  output/PageInsertion.cpp
  output/PageText.cpp
  output/PageFile.cpp
)
list(APPEND TAVREL_UI_SOURCES
)
