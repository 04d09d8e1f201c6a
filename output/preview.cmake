# The preview: the scroll-bar colours of a page (pure), the browser control,
# and the pictures that the default preview page shows.
list(APPEND TAVREL_CORE_SOURCES
  output/PreviewPage.cpp
  output/ScrollbarColours.cpp
  output/ScrollbarStyle.cpp
)
list(APPEND TAVREL_UI_SOURCES
  platform/BrowserControl.cpp
)
tavrel_program_file(resources/preview/1.GIF preview/1.GIF)
tavrel_program_file(resources/preview/ad.GIF preview/ad.GIF)
