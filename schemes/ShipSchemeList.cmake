# Puts the shipped scheme list into the program folder without ever
# overwriting a list the user has changed: the copy is made when the list is
# missing, and renewed only while it still holds exactly the bytes that were
# shipped last (recorded in STAMP).
#   cmake -DSOURCE=... -DDESTINATION=... -DSTAMP=... -P ShipSchemeList.cmake
file(SHA256 "${SOURCE}" shipped)
if(EXISTS "${DESTINATION}")
  if(NOT EXISTS "${STAMP}")
    return()
  endif()
  file(READ "${STAMP}" last_shipped)
  file(SHA256 "${DESTINATION}" present)
  if(NOT present STREQUAL last_shipped OR present STREQUAL shipped)
    return()
  endif()
endif()
# Written beside the destination and renamed over it, so an interrupted
# build never leaves half a list.
file(COPY_FILE "${SOURCE}" "${DESTINATION}.new")
file(RENAME "${DESTINATION}.new" "${DESTINATION}")
file(WRITE "${STAMP}" "${shipped}")
