# The ICO writer and the temporary-folder helpers without any test framework, shared by the test
# suites, the benchmarks and the fuzz targets.
if(NOT TARGET glintrove_support_files)
  add_library(glintrove_support_files STATIC
    ${CMAKE_SOURCE_DIR}/tests/support/ico_writer.cpp ${CMAKE_SOURCE_DIR}/tests/support/test_util.cpp)
  target_include_directories(glintrove_support_files PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(glintrove_support_files PRIVATE GLINTROVE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The icon records the fixtures are written with are the ones the core reads.
  target_link_libraries(glintrove_support_files PUBLIC glintrove_options glintrove_core PRIVATE PkgConfig::PNG)
endif()
