# The built-in pictures: the files in resources/pictures/ become byte arrays that the desktop face
# embeds (app/builtin_pictures.cpp includes them), the theme archives of gfx/ are copied beside
# the executable, and make_pictures redraws both (scripts/make-pictures.sh).

set(PICTURE_DIR ${CMAKE_CURRENT_LIST_DIR}/pictures)
file(GLOB PICTURE_FILES CONFIGURE_DEPENDS ${PICTURE_DIR}/*.png ${PICTURE_DIR}/*.bmp)
list(SORT PICTURE_FILES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PICTURE_FILES})

set(picture_arrays "")
set(picture_rows "")
set(picture_index 0)
foreach(picture ${PICTURE_FILES})
  get_filename_component(picture_name ${picture} NAME)
  file(READ ${picture} picture_hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," picture_bytes "${picture_hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" picture_bytes "${picture_bytes}")
  string(APPEND picture_arrays "const unsigned char kPicture${picture_index}[] = {\n${picture_bytes}\n};\n")
  string(APPEND picture_rows "    {\"${picture_name}\", kPicture${picture_index}, sizeof kPicture${picture_index}},\n")
  math(EXPR picture_index "${picture_index} + 1")
endforeach()
set(picture_source "// Generated from src/resources/pictures by pictures.cmake.\n${picture_arrays}")
string(APPEND picture_source "const EmbeddedPicture kEmbeddedPictures[] = {\n${picture_rows}};\n")
file(WRITE ${CMAKE_BINARY_DIR}/generated/resources/builtin_picture_data.inc.new "${picture_source}")
configure_file(${CMAKE_BINARY_DIR}/generated/resources/builtin_picture_data.inc.new
  ${CMAKE_BINARY_DIR}/generated/resources/builtin_picture_data.inc COPYONLY)
target_include_directories(glintrove_options INTERFACE ${CMAKE_BINARY_DIR}/generated)


# gfx/ beside the executable, where the program looks for themes.
file(GLOB THEME_ARCHIVES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/gfx/*.zip)
set(copied_themes "")
foreach(theme ${THEME_ARCHIVES})
  get_filename_component(theme_name ${theme} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/gfx/${theme_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${theme} ${CMAKE_BINARY_DIR}/gfx/${theme_name}
    DEPENDS ${theme} VERBATIM)
  list(APPEND copied_themes ${CMAKE_BINARY_DIR}/gfx/${theme_name})
endforeach()
add_custom_target(glintrove_themes ALL DEPENDS ${copied_themes})

add_executable(make_pictures ${PICTURE_DIR}/make_pictures_main.cxx)
target_link_libraries(make_pictures PRIVATE glintrove_platform PkgConfig::ARCHIVE)
