# Installing and packaging. The program finds its module, manual and themes in its own folder (the
# folder of the real executable), so they all go to <prefix>/lib/glintrove/ and the command on
# PATH is a link to the executable there. Parts that other targets or files provide are installed
# when they exist.

set(GLINTROVE_PROGRAM_DESTINATION lib/glintrove)

install(TARGETS glintrove RUNTIME DESTINATION ${GLINTROVE_PROGRAM_DESTINATION})
if(TARGET glintrove_desktop)
  install(TARGETS glintrove_desktop LIBRARY DESTINATION ${GLINTROVE_PROGRAM_DESTINATION})
endif()

# The HTML manual the Help menu opens.
if(TARGET glintrove_manual)
  install(FILES ${GLINTROVE_MANUAL_HTML} DESTINATION ${GLINTROVE_PROGRAM_DESTINATION})
endif()

# The theme archives, as the build lays them out beside the executable.
install(DIRECTORY ${CMAKE_BINARY_DIR}/gfx/ DESTINATION ${GLINTROVE_PROGRAM_DESTINATION}/gfx
  OPTIONAL FILES_MATCHING PATTERN "*.zip")

# A relative link, so it stays right under any prefix and inside the package.
set(_link_dir ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${_link_dir})
file(CREATE_LINK ../${GLINTROVE_PROGRAM_DESTINATION}/glintrove ${_link_dir}/glintrove SYMBOLIC)
install(FILES ${_link_dir}/glintrove DESTINATION bin)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/glintrove.desktop DESTINATION share/applications)

# Software centres list the application by its AppStream metadata; the file is named after the
# component's id, as AppStream asks.
set(GLINTROVE_APPSTREAM_ID example.pellucimorph.glintrove)
configure_file(${CMAKE_CURRENT_LIST_DIR}/glintrove.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${GLINTROVE_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${GLINTROVE_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)

# The copyright notice in Debian's machine-readable form, and the package's changelog.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/debian/changelog > ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(glintrove_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  DESTINATION share/doc/glintrove)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides DESTINATION share/lintian/overrides
  RENAME glintrove)

# The program's icon at the sizes desktops look for, each drawn at its size by the artwork
# generator (the Convert button's picture).
set(GLINTROVE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(_icon_outputs)
foreach(size IN LISTS GLINTROVE_ICON_SIZES)
  list(APPEND _icon_outputs ${CMAKE_BINARY_DIR}/icons/${size}/glintrove.png)
endforeach()
add_custom_command(OUTPUT ${_icon_outputs}
  COMMAND make_pictures --desktop-icons ${CMAKE_BINARY_DIR}/icons ${GLINTROVE_ICON_SIZES}
  DEPENDS make_pictures
  COMMENT "Drawing the program's desktop icons")
add_custom_target(glintrove_desktop_icons ALL DEPENDS ${_icon_outputs})
foreach(size IN LISTS GLINTROVE_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/glintrove.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page, compressed as Debian keeps them.
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/glintrove.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/glintrove.1.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/docs/glintrove.1 > ${CMAKE_BINARY_DIR}/glintrove.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/glintrove.1
    COMMENT "Compressing the manual page")
  add_custom_target(glintrove_manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/glintrove.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/glintrove.1.gz DESTINATION share/man/man1)
endif()

# The Debian package: scripts/package.sh runs CPack on a build configured for /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glintrove)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Pellucimorph)
set(CPACK_PACKAGE_CONTACT "Pellucimorph <${GLINTROVE_MAKER_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch converter for Windows icon (ICO) files")
# Debian wraps the extended description at 80 columns, the leading blank included.
set(CPACK_PACKAGE_DESCRIPTION
  "Glintrove reads ICO files and writes every image they hold, or a chosen one,\n\
in one of 23 image formats, with optional rotation, resizing, colour\n\
correction, frames and watermarks. It works as a console program and as a\n\
desktop application.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${GLINTROVE_MAKER_HOST}/glintrove/")
# Library dependencies come from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no binary names: the default watermark font (Arial, which fontconfig maps to its
# metric-compatible Liberation Sans) and the fonts the desktop falls back to; Qt's window-system
# plugins (loaded by name at run time); the opener of web pages and mail links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
if(TARGET glintrove_desktop)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-qpa-plugins")
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", qt6-wayland")
endif()
# The desktop module is private to the program (dlopen()ed from its folder, not on the library
# path), so the package needs no ldconfig call. CPack adds one for any shared object under
# /usr/lib unless the package brings its own postinst and postrm; naming scripts that do not
# exist turns that off and ships none, so removal leaves no record behind until purge either.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_BINARY_DIR}/debian/no-scripts/postinst ${CMAKE_BINARY_DIR}/debian/no-scripts/postrm)
# Binaries stripped as Debian strips them (no .comment section either).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/strip_package.cmake)
set(CPACK_GLINTROVE_STRIP ${CMAKE_STRIP})
include(CPack)
