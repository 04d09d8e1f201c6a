# tavrel-css, the stylesheet from the command line. It links the core alone
# (QtCore: no widgets, no display), and sits in the program folder beside
# tavrel, whose scheme list it reads by default.
add_library(tavrel_css_tool STATIC cli/CssTool.cpp cli/ColourArgument.cpp cli/LintCommand.cpp)
target_link_libraries(tavrel_css_tool PUBLIC tavrel_core)
target_compile_definitions(tavrel_css_tool PRIVATE TAVREL_VERSION="${PROJECT_VERSION}")
target_compile_options(tavrel_css_tool PRIVATE -Wall -Wextra)
set_target_properties(tavrel_css_tool PROPERTIES AUTOMOC OFF)

add_executable(tavrel-css cli/main.cpp)
target_link_libraries(tavrel-css PRIVATE tavrel_css_tool)
target_compile_options(tavrel-css PRIVATE -Wall -Wextra)
set_target_properties(tavrel-css PROPERTIES AUTOMOC OFF)
set_property(GLOBAL APPEND PROPERTY TAVREL_PROGRAM_FILES tavrel-css)
