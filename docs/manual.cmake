# The manual page, rendered as HTML beside the executable, where the desktop's help command
# opens it. Building the executable always renders it.
find_program(GROFF_EXECUTABLE groff REQUIRED)
set(GLINTROVE_MANUAL_SOURCE ${CMAKE_SOURCE_DIR}/docs/glintrove.1)
set(GLINTROVE_MANUAL_HTML ${CMAKE_BINARY_DIR}/glintrove.html)
# Written to a temporary file first, so a failed rendering never leaves half a page behind.
add_custom_command(
  OUTPUT ${GLINTROVE_MANUAL_HTML}
  COMMAND sh -c "\"$0\" -man -Thtml \"$1\" > \"$2.tmp\" && mv \"$2.tmp\" \"$2\""
          ${GROFF_EXECUTABLE} ${GLINTROVE_MANUAL_SOURCE} ${GLINTROVE_MANUAL_HTML}
  DEPENDS ${GLINTROVE_MANUAL_SOURCE}
  COMMENT "Rendering the manual page as glintrove.html"
  VERBATIM)
add_custom_target(glintrove_manual ALL DEPENDS ${GLINTROVE_MANUAL_HTML})
add_dependencies(glintrove glintrove_manual)
