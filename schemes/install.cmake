# The shipped scheme list in the program folder. It is the user's file once
# the program runs (save as and delete rewrite it), so a build never
# overwrites a list that differs from what it shipped.
set(TAVREL_SCHEME_LIST_SOURCE ${CMAKE_SOURCE_DIR}/schemes/type.lis)
set(TAVREL_SCHEME_LIST_STAMP ${CMAKE_BINARY_DIR}/schemes/type.lis.shipped)
# A symbolic output that is never made, so the check runs at every build.
set(TAVREL_SCHEME_LIST_CHECK ${CMAKE_BINARY_DIR}/schemes/type.lis.check)
add_custom_command(OUTPUT ${TAVREL_SCHEME_LIST_CHECK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/schemes
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE=${TAVREL_SCHEME_LIST_SOURCE}
    -DDESTINATION=${TAVREL_PROGRAM_DIR}/type.lis
    -DSTAMP=${TAVREL_SCHEME_LIST_STAMP}
    -P ${CMAKE_SOURCE_DIR}/schemes/ShipSchemeList.cmake
  DEPENDS ${TAVREL_SCHEME_LIST_SOURCE} ${CMAKE_SOURCE_DIR}/schemes/ShipSchemeList.cmake
  COMMENT "Checking the scheme list in the program folder"
  VERBATIM)
set_source_files_properties(${TAVREL_SCHEME_LIST_CHECK} PROPERTIES SYMBOLIC TRUE)
set_property(GLOBAL APPEND PROPERTY TAVREL_PROGRAM_FILE_OUTPUTS ${TAVREL_SCHEME_LIST_CHECK})
# Copies of the program folder (installation, end-to-end runs) carry it.
set_property(GLOBAL APPEND PROPERTY TAVREL_PROGRAM_FILES type.lis)
