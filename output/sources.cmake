# Pure sources of output/: the stylesheet text, page insertion, and the
# preview's reading of a page's scroll-bar colours.
list(APPEND TAVREL_CORE_SOURCES
  output/Stylesheet.cpp
  output/Contrast.cpp
  # The colours in other tools' formats: custom properties, design tokens,
  # Tailwind CSS, GIMP palettes.
  output/ColourFormats.cpp
  output/CssVariables.cpp
  output/DesignTokens.cpp
  output/GimpPalette.cpp
  output/TailwindTheme.cpp
  # The classic bar's colours and drawing in today's engines: the modern
  # stylesheet's rules and the preview's.
  output/ScrollbarColours.cpp
  output/ScrollbarStyle.cpp
  output/PageEncoding.cpp
  output/PageInsertion.cpp
  output/PageText.cpp
  output/PreviewPage.cpp
  output/BrowserPage.cpp
  output/ScopeSample.cpp
)
list(APPEND TAVREL_UI_SOURCES
)
