# The preview: the page's path, the browser control,
# and the pictures that the default preview page shows.
list(APPEND TAVREL_CORE_SOURCES
  output/PreviewPage.cpp
)
list(APPEND TAVREL_UI_SOURCES
  platform/BrowserControl.cpp
)
tavrel_program_file(resources/preview/1.GIF preview/1.GIF)
tavrel_program_file(resources/preview/ad.GIF preview/ad.GIF)
