# Libraries of rarely used formats and services are not linked: platform/ opens them on first
# use (platform/shared_library.h), so that start-up does not bind their symbols. The program
# is compiled against their headers and opens them by the soname of the library found here,
# so it asks for the same major version a link would have recorded.

# zota_soname(VAR LIBRARY): the SONAME recorded in the shared library file LIBRARY.
function(zota_soname var library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${dump}")
  if(failed OR NOT found)
    message(FATAL_ERROR "No SONAME in ${library}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# zota_late_library(NAME LIBRARY [TARGET]): compiles zota_platform with the headers of TARGET
# (an imported target, when the library has one) and defines ZOTA_<NAME>_SONAME.
function(zota_late_library name library)
  zota_soname(soname ${library})
  set_property(GLOBAL APPEND PROPERTY ZOTA_LATE_SONAMES ${soname})
  get_filename_component(folder ${library} DIRECTORY)
  set_property(GLOBAL APPEND PROPERTY ZOTA_LATE_PATHS ${folder}/${soname})
  target_compile_definitions(zota_platform PRIVATE ZOTA_${name}_SONAME="${soname}")
  target_link_libraries(zota_platform PUBLIC ${CMAKE_DL_LIBS})
  if(ARGC GREATER 2)
    target_include_directories(zota_platform SYSTEM PUBLIC
      $<TARGET_PROPERTY:${ARGV2},INTERFACE_INCLUDE_DIRECTORIES>)
  endif()
endfunction()

find_package(CURL REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(MATIO REQUIRED IMPORTED_TARGET matio)
pkg_check_modules(ODBC REQUIRED IMPORTED_TARGET odbc)
find_library(READSTAT_LIBRARY readstat REQUIRED)
find_path(READSTAT_INCLUDE_DIR readstat.h REQUIRED)

get_target_property(_curl CURL::libcurl LOCATION)
zota_late_library(CURL ${_curl} CURL::libcurl)
list(GET XLSXWRITER_LINK_LIBRARIES 0 _xlsxwriter)
zota_late_library(XLSXWRITER ${_xlsxwriter} PkgConfig::XLSXWRITER)
list(GET MATIO_LINK_LIBRARIES 0 _matio)
zota_late_library(MATIO ${_matio} PkgConfig::MATIO)
list(GET ODBC_LINK_LIBRARIES 0 _odbc)
zota_late_library(ODBC ${_odbc} PkgConfig::ODBC)
zota_late_library(READSTAT ${READSTAT_LIBRARY})
target_include_directories(zota_platform SYSTEM PUBLIC ${READSTAT_INCLUDE_DIR})
