# The manual page and the package documents, installed with the program, and
# the Debian package: `cpack -G DEB` in the build folder writes
# tavrel_<version>_amd64.deb with the installation's layout under /usr.
find_program(TAVREL_GZIP gzip REQUIRED)
set(TAVREL_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package)
# Compressed as Debian asks: the most, and without a time stamp, so that the
# same sources give the same bytes.
function(tavrel_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVREL_PACKAGE_FILES}
    COMMAND ${TAVREL_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${output}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source} VERBATIM)
endfunction()
tavrel_gzip(app/package/tavrel.1 ${TAVREL_PACKAGE_FILES}/tavrel.1.gz)
tavrel_gzip(cli/tavrel-css.1 ${TAVREL_PACKAGE_FILES}/tavrel-css.1.gz)
tavrel_gzip(app/package/changelog ${TAVREL_PACKAGE_FILES}/changelog.gz)
add_custom_target(tavrel_package_files ALL
  DEPENDS ${TAVREL_PACKAGE_FILES}/tavrel.1.gz ${TAVREL_PACKAGE_FILES}/tavrel-css.1.gz
          ${TAVREL_PACKAGE_FILES}/changelog.gz)

install(FILES ${TAVREL_PACKAGE_FILES}/tavrel.1.gz ${TAVREL_PACKAGE_FILES}/tavrel-css.1.gz DESTINATION share/man/man1)
install(FILES app/package/copyright ${TAVREL_PACKAGE_FILES}/changelog.gz DESTINATION share/doc/tavrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavrel")
set(CPACK_PACKAGE_CONTACT "Tavrel developer <dev@tavrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scroll-bar colour designer for web authors")
set(CPACK_PACKAGE_DESCRIPTION "Tavrel sets up to eight scroll-bar colours of a web page as six hexadecimal
digits (or one base colour), shows them on a large drawing of a scroll bar
and writes the matching stylesheet: viewed and copied, exported as a .css
file, previewed on a real page in an embedded browser, or inserted into the
head of an existing page. Colour sets are kept as named schemes and in
scheme files. The interface is Chinese.")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAVREL_WEBSITE_ADDRESS}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The installation runs with the prefix /usr under a staging DESTDIR, so the
# desktop entry names /usr/bin/tavrel and not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The libraries come from the binaries; what the program loads by name at
# run time does not show there: the Song-style face of the interface, Qt's
# Chinese texts, the browser engine's helper process, and the opener of the
# website.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-arphic-uming, qt6-translations-l10n, libqt6webenginecore6-bin, xdg-utils")
include(CPack)
