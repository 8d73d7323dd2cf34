# The fuzz targets' entry points as a library, shared by the libFuzzer targets and the replay
# test of the ordinary test run.
if(NOT TARGET glintrove_fuzz_entries)
  add_library(glintrove_fuzz_entries STATIC ${CMAKE_SOURCE_DIR}/fuzz/fuzz_entries.cpp)
  target_include_directories(glintrove_fuzz_entries PUBLIC ${CMAKE_SOURCE_DIR}/fuzz)
  include(${CMAKE_SOURCE_DIR}/tests/support/support_files.cmake)
  target_link_libraries(glintrove_fuzz_entries PUBLIC glintrove_cli glintrove_desktop_static glintrove_core
    PRIVATE glintrove_support_files)
endif()
