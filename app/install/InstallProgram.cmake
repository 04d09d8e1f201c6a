cmake_policy(VERSION 3.25)

# Runs at installation time (cmake --install), after install.cmake has set
# TAVREL_BUILT_PROGRAM_DIR, TAVREL_INSTALL_PROGRAM_DIR, the two templates and
# a scratch folder. CMAKE_INSTALL_PREFIX is the prefix given to --install;
# DESTDIR, when set, is put in front of every destination by file(INSTALL).

if(IS_ABSOLUTE "${TAVREL_INSTALL_PROGRAM_DIR}")
  set(program_dir "${TAVREL_INSTALL_PROGRAM_DIR}")
else()
  set(program_dir "${CMAKE_INSTALL_PREFIX}/${TAVREL_INSTALL_PROGRAM_DIR}")
endif()
set(bin_dir "${CMAKE_INSTALL_PREFIX}/bin")

# Files the program rewrites while it runs belong to the user from then on:
# installing again over an installation leaves them as they are.
set(user_files type.lis tavrel.INI)

set(manifest "${TAVREL_BUILT_PROGRAM_DIR}/tavrel.files")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "No ${manifest}: build the program before installing it")
endif()
file(STRINGS "${manifest}" program_files)
foreach(file IN LISTS program_files)
  if(file STREQUAL "" OR file STREQUAL "tavrel" OR file STREQUAL "tavrel-css")
    continue() # the executables are installed as targets
  endif()
  set(source "${TAVREL_BUILT_PROGRAM_DIR}/${file}")
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "The program folder lacks ${file}: build the program before installing it")
  endif()
  get_filename_component(subfolder "${file}" DIRECTORY)
  set(destination "${program_dir}")
  if(subfolder)
    string(APPEND destination "/${subfolder}")
  endif()
  if(file IN_LIST user_files AND EXISTS "$ENV{DESTDIR}${program_dir}/${file}")
    message(STATUS "Keeping: $ENV{DESTDIR}${program_dir}/${file}")
    continue()
  endif()
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${source}")
  # `cmake --install --strip` (and the package) strip the libraries the
  # folder carries as install(TARGETS) strips the executable.
  if(CMAKE_INSTALL_DO_STRIP AND TAVREL_STRIP AND file MATCHES "\\.so$")
    get_filename_component(name "${file}" NAME)
    execute_process(COMMAND "${TAVREL_STRIP}" --strip-unneeded "$ENV{DESTDIR}${destination}/${name}"
                    RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR "Cannot strip $ENV{DESTDIR}${destination}/${name}")
    endif()
  endif()
endforeach()

# The launcher finds the program folder from its own place, so the whole
# installation can be moved as one (or staged under DESTDIR).
file(RELATIVE_PATH relative "${bin_dir}" "${program_dir}")
if(IS_ABSOLUTE "${TAVREL_INSTALL_PROGRAM_DIR}")
  set(PROGRAM "\"${program_dir}/tavrel\"")
else()
  set(PROGRAM "\"$here/${relative}/tavrel\"")
endif()
file(MAKE_DIRECTORY "${TAVREL_INSTALL_SCRATCH}")
configure_file("${TAVREL_LAUNCHER_TEMPLATE}" "${TAVREL_INSTALL_SCRATCH}/tavrel" @ONLY)
file(INSTALL DESTINATION "${bin_dir}" TYPE PROGRAM FILES "${TAVREL_INSTALL_SCRATCH}/tavrel")

# tavrel-css is run from the PATH as it is: a link to the program folder's
# copy, which the system resolves, so the tool finds its folder's scheme list.
if(IS_ABSOLUTE "${TAVREL_INSTALL_PROGRAM_DIR}")
  set(tool_target "${program_dir}/tavrel-css")
else()
  set(tool_target "${relative}/tavrel-css")
endif()
file(REMOVE "${TAVREL_INSTALL_SCRATCH}/tavrel-css")
file(CREATE_LINK "${tool_target}" "${TAVREL_INSTALL_SCRATCH}/tavrel-css" SYMBOLIC)
file(INSTALL DESTINATION "${bin_dir}" TYPE PROGRAM FILES "${TAVREL_INSTALL_SCRATCH}/tavrel-css")

# The desktop entry names the launcher by its full path, since the prefix's
# bin folder need not be on the PATH of the desktop session. A path with
# characters that the Exec key reserves is quoted as the desktop entry format asks.
set(launcher "${bin_dir}/tavrel")
set(TRYEXEC "${launcher}")
if(launcher MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
  set(EXEC "${launcher}")
else()
  string(REPLACE "\\" "\\\\" quoted "${launcher}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  # The desktop file's own string escape doubles every backslash once more.
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(EXEC "\"${quoted}\"")
  string(REPLACE "\\" "\\\\" TRYEXEC "${launcher}")
endif()
configure_file("${TAVREL_DESKTOP_TEMPLATE}" "${TAVREL_INSTALL_SCRATCH}/tavrel.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${TAVREL_INSTALL_SCRATCH}/tavrel.desktop")
