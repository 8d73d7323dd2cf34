# The maker's web host and mail address, set per build: a test build points the update check at a
# server of its own ("127.0.0.1:8080"). They end up in C string literals and in the addresses the
# program opens, so only plain host and mail forms are taken.
set(GLINTROVE_MAKER_HOST "www.pellucimorph.example" CACHE STRING
  "Host (with an optional :port) of the maker's web server: update check, product and uninstall pages")
set(GLINTROVE_MAKER_MAIL "feedback@pellucimorph.example" CACHE STRING
  "The maker's feedback mail address")

set(_host_name "[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?")
set(_host_v6 "\\[[0-9A-Fa-f:.]+\\]")
if(NOT GLINTROVE_MAKER_HOST MATCHES "^(${_host_name}|${_host_v6})(:[0-9]+)?$")
  message(FATAL_ERROR "GLINTROVE_MAKER_HOST \"${GLINTROVE_MAKER_HOST}\" is not a host name or address with an optional :port")
endif()
# After the check above a trailing ":digits" is always the port (an IPv6 literal ends with ']').
if(GLINTROVE_MAKER_HOST MATCHES ":([0-9]+)$")
  if(CMAKE_MATCH_1 LESS 1 OR CMAKE_MATCH_1 GREATER 65535)
    message(FATAL_ERROR "GLINTROVE_MAKER_HOST: port ${CMAKE_MATCH_1} is outside 1..65535")
  endif()
endif()
if(NOT GLINTROVE_MAKER_MAIL MATCHES "^[A-Za-z0-9._%+-]+@${_host_name}$")
  message(FATAL_ERROR "GLINTROVE_MAKER_MAIL \"${GLINTROVE_MAKER_MAIL}\" is not a plain mail address")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
  ${CMAKE_BINARY_DIR}/generated/glintrove_build_settings.h @ONLY)
target_include_directories(glintrove_options INTERFACE ${CMAKE_BINARY_DIR}/generated)
