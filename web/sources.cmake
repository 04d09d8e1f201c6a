# Sources of web/: CSS and HTML read as browsers tokenize them, and the
# check of a site's own stylesheets against the scroll-bar drawing. They
# stand on base/ alone; the insertion and the lint of output/ and cli/
# stand on them.
list(APPEND TAVREL_CORE_SOURCES
  web/CssTokens.cpp
  web/CssRules.cpp
  web/HtmlReader.cpp
  web/CssLint.cpp
  web/LintReport.cpp
)
