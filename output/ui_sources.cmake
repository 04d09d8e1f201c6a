# Window-side sources of output/
list(APPEND TAVREL_UI_SOURCES
  output/Unit2.cpp
  output/Unit3.cpp
  output/Unit5.cpp
  output/Unit7.cpp
  output/ModernStyleCommand.cpp
  output/NotePanel.cpp
  output/CodeView.cpp
  output/ExportCss.cpp
  output/InsertPage.cpp
  output/PreviewCommand.cpp
  output/BrowserPreview.cpp
)
# The pictures that the default preview page shows.
tavrel_program_file(resources/preview/1.GIF preview/1.GIF)
tavrel_program_file(resources/preview/ad.GIF preview/ad.GIF)
