# The start-up pictures as ready pixels: the packer decodes each picture of
# TAVREL_PICTURE_FILES at build time, and the program gets the pixels as
# uncompressed Qt resources (":/frame/LeftImage.pixels"), so that it shows
# them with no decoder and no image-format plugin.
add_executable(tavrel_picture_pack resources/pack/PicturePack.cpp)
target_include_directories(tavrel_picture_pack PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tavrel_picture_pack PRIVATE Qt6::Gui)
target_compile_options(tavrel_picture_pack PRIVATE -Wall -Wextra)
set_target_properties(tavrel_picture_pack PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(picture_dir ${CMAKE_BINARY_DIR}/pictures)
set(picture_names)
set(picture_outputs)
set(picture_sources)
foreach(picture ${TAVREL_PICTURE_FILES})
  file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/${picture})
  get_filename_component(folder ${name} DIRECTORY)
  get_filename_component(stem ${name} NAME_WE)
  if(folder)
    set(output ${picture_dir}/${folder}/${stem}.pixels)
  else()
    set(output ${picture_dir}/${stem}.pixels)
  endif()
  list(APPEND picture_names ${name})
  list(APPEND picture_outputs ${output})
  list(APPEND picture_sources ${CMAKE_SOURCE_DIR}/${picture})
endforeach()

add_custom_command(OUTPUT ${picture_outputs}
  COMMAND tavrel_picture_pack ${picture_dir} ${CMAKE_SOURCE_DIR}/resources ${picture_names}
  DEPENDS tavrel_picture_pack ${picture_sources}
  COMMENT "Packing the start-up pictures as pixels"
  VERBATIM)
set_source_files_properties(${picture_outputs} PROPERTIES GENERATED TRUE)
qt_add_resources(tavrel_ui "tavrel_pictures" PREFIX "/" BASE ${picture_dir} FILES ${picture_outputs}
                 OPTIONS --no-compress)
