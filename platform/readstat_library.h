// The statistics data-set library's functions, opened on the first .dta file read.
#pragma once

#include <readstat.h>

#include "platform/shared_library.h"

namespace zota {

#define ZOTA_READSTAT_FUNCTIONS(X) \
  X(readstat_parser_init) X(readstat_parser_free) X(readstat_parse_dta)                      \
  X(readstat_set_open_handler) X(readstat_set_close_handler) X(readstat_set_seek_handler)      \
  X(readstat_set_read_handler) X(readstat_set_update_handler) X(readstat_set_io_ctx)           \
  X(readstat_set_metadata_handler) X(readstat_set_variable_handler)                            \
  X(readstat_set_value_handler) X(readstat_set_value_label_handler) X(readstat_error_message)  \
  X(readstat_get_var_count) X(readstat_variable_get_name) X(readstat_variable_get_format)      \
  X(readstat_variable_get_index) X(readstat_value_type) X(readstat_string_value)               \
  X(readstat_double_value) X(readstat_value_is_missing) X(readstat_value_is_tagged_missing)

struct ReadstatFunctions {
  ZOTA_FUNCTION_SLOTS(ZOTA_READSTAT_FUNCTIONS)
};

extern const char* const kReadstatLibraryName;

// nullptr when the library is not installed or lacks one of the functions.
const ReadstatFunctions* ReadstatLibrary();

}  // namespace zota
