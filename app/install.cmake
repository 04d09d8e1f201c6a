# Installation: `cmake --install <build> --prefix <P>` puts the self-contained
# program folder at <P>/lib/tavrel, a launcher on PATH at <P>/bin/tavrel, and
# tavrel-css on PATH at <P>/bin/tavrel-css (a link into the program folder,
# so that it finds the program's scheme list beside itself), its manual page,
# a desktop entry and icons under <P>/share, after the freedesktop.org
# conventions. A program folder that its user cannot write makes the program
# keep its settings, list and preview page in the user's store instead
# (platform/UserStore); app/package.cmake packs the same layout for Debian.
set(TAVREL_INSTALL_PROGRAM_DIR lib/tavrel CACHE STRING
    "The program folder, relative to the installation prefix or absolute")

install(TARGETS tavrel tavrel-css RUNTIME DESTINATION ${TAVREL_INSTALL_PROGRAM_DIR})

# Every other file of the program folder, as the build's manifest lists it
# when the installation runs, so files that any part of the build adds
# travel along without being named here.
install(CODE "
  set(TAVREL_BUILT_PROGRAM_DIR \"${TAVREL_PROGRAM_DIR}\")
  set(TAVREL_INSTALL_PROGRAM_DIR \"${TAVREL_INSTALL_PROGRAM_DIR}\")
  set(TAVREL_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/app/install/tavrel.desktop.in\")
  set(TAVREL_LAUNCHER_TEMPLATE \"${CMAKE_SOURCE_DIR}/app/install/tavrel.sh.in\")
  set(TAVREL_INSTALL_SCRATCH \"${CMAKE_BINARY_DIR}/install-scratch\")
  set(TAVREL_STRIP \"${CMAKE_STRIP}\")
")
install(SCRIPT app/install/InstallProgram.cmake)

install(FILES resources/icons/tavrel.png DESTINATION share/icons/hicolor/128x128/apps)
install(FILES resources/icons/tavrel-48.png DESTINATION share/icons/hicolor/48x48/apps RENAME tavrel.png)
