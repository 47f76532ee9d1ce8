// The workbook writer's functions, opened on the first workbook written.
#pragma once

#include <xlsxwriter.h>

#include "platform/shared_library.h"

namespace zota {

#define ZOTA_XLSXWRITER_FUNCTIONS(X) \
  X(workbook_new) X(workbook_add_worksheet) X(worksheet_write_number) \
  X(worksheet_write_string) X(workbook_close) X(lxw_strerror)

struct XlsxwriterFunctions {
  ZOTA_FUNCTION_SLOTS(ZOTA_XLSXWRITER_FUNCTIONS)
};

extern const char* const kXlsxwriterLibraryName;

// nullptr when the library is not installed or lacks one of the functions.
const XlsxwriterFunctions* XlsxwriterLibrary();

}  // namespace zota
