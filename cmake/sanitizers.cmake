# AddressSanitizer and UBSan for every target (scripts/test-sanitizers.sh builds so into
# build-asan/). An undefined-behaviour finding ends the process like a memory error does.
target_compile_options(glintrove_options INTERFACE -fsanitize=address,undefined
  -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(glintrove_options INTERFACE -fsanitize=address,undefined)

# Every executable carries the runtime options itself: the tests start the program with
# environments of their own, which hold no ASAN_OPTIONS or LSAN_OPTIONS.
set(GLINTROVE_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/fuzz/lsan.supp)
configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp.in
  ${CMAKE_BINARY_DIR}/generated/sanitizer_defaults.cpp @ONLY)
target_sources(glintrove_options INTERFACE
  "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_BINARY_DIR}/generated/sanitizer_defaults.cpp>")
