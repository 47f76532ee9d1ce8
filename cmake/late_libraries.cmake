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

# zota_late_library(NAME LIBRARY [HEADERS TARGET] [FOR FLOOR]): compiles FLOOR (zota_platform
# unless named) with the headers of TARGET (an imported target, when the library has one) and
# defines ZOTA_<NAME>_SONAME there.
function(zota_late_library name library)
  cmake_parse_arguments(LATE "" "HEADERS;FOR" "" ${ARGN})
  if(NOT LATE_FOR)
    set(LATE_FOR zota_platform)
  endif()
  zota_soname(soname ${library})
  zota_late_dependency(${library})
  target_compile_definitions(${LATE_FOR} PRIVATE ZOTA_${name}_SONAME="${soname}")
  target_link_libraries(${LATE_FOR} PUBLIC ${CMAKE_DL_LIBS})
  if(LATE_HEADERS)
    target_include_directories(${LATE_FOR} SYSTEM PUBLIC
      $<TARGET_PROPERTY:${LATE_HEADERS},INTERFACE_INCLUDE_DIRECTORIES>)
  endif()
endfunction()

# zota_late_dependency(LIBRARY): a library that comes in only with one opened on first use
# (a dependency of it), so that start-up must not load it either.
function(zota_late_dependency library)
  zota_soname(soname ${library})
  set_property(GLOBAL APPEND PROPERTY ZOTA_LATE_SONAMES ${soname})
  get_filename_component(folder ${library} DIRECTORY)
  set_property(GLOBAL APPEND PROPERTY ZOTA_LATE_PATHS ${folder}/${soname})
endfunction()

find_package(CURL REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(MATIO REQUIRED IMPORTED_TARGET matio)
pkg_check_modules(ODBC REQUIRED IMPORTED_TARGET odbc)
find_library(READSTAT_LIBRARY readstat REQUIRED)
find_path(READSTAT_INCLUDE_DIR readstat.h REQUIRED)

get_target_property(_curl CURL::libcurl LOCATION)
zota_late_library(CURL ${_curl} HEADERS CURL::libcurl)
list(GET XLSXWRITER_LINK_LIBRARIES 0 _xlsxwriter)
zota_late_library(XLSXWRITER ${_xlsxwriter} HEADERS PkgConfig::XLSXWRITER)
list(GET MATIO_LINK_LIBRARIES 0 _matio)
zota_late_library(MATIO ${_matio} HEADERS PkgConfig::MATIO)
list(GET ODBC_LINK_LIBRARIES 0 _odbc)
zota_late_library(ODBC ${_odbc} HEADERS PkgConfig::ODBC)
zota_late_library(READSTAT ${READSTAT_LIBRARY})
target_include_directories(zota_platform SYSTEM PUBLIC ${READSTAT_INCLUDE_DIR})

# BLAS and LAPACK: the first library found holds, or brings in, every routine called.
list(GET LAPACK_LIBRARIES 0 _lapack)
zota_late_library(BLAS ${_lapack} FOR zota_numerics)
