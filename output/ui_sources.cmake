# Window-side sources of output/
list(APPEND TAVREL_UI_SOURCES
  output/Unit2.cpp
  output/Unit3.cpp
  output/Unit5.cpp
  output/CodeView.cpp
  output/ExportCss.cpp
  output/InsertPage.cpp
  output/PreviewCommand.cpp
  output/BrowserPreview.cpp
  # Platform pieces that only the output windows use so far.
  platform/Clipboard.cpp
  platform/Panel.cpp
)
include(output/preview.cmake)
