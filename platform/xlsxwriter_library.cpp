// Opening the library on first use.
#include "platform/xlsxwriter_library.h"

namespace zota {

const char* const kXlsxwriterLibraryName = ZOTA_XLSXWRITER_SONAME;

const XlsxwriterFunctions* XlsxwriterLibrary() {
  ZOTA_OPEN_FUNCTION_TABLE(XlsxwriterFunctions, kXlsxwriterLibraryName, ZOTA_XLSXWRITER_FUNCTIONS);
}

}  // namespace zota
