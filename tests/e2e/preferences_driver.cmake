# The user stand-in preloaded into the real program by the Preferences end-to-end test. It links
# the Qt the desktop module loads, so both work on the one application object.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(glintrove_preferences_driver MODULE ${CMAKE_CURRENT_LIST_DIR}/preferences_driver.cxx)
target_link_libraries(glintrove_preferences_driver PRIVATE glintrove_options Qt6::Widgets)
if(TARGET e2e_tests)
  add_dependencies(e2e_tests glintrove_preferences_driver)
  target_compile_definitions(e2e_tests PRIVATE
    GLINTROVE_PREFERENCES_DRIVER="$<TARGET_FILE:glintrove_preferences_driver>")
endif()
