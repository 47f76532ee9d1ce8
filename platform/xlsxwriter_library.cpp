// Opening the library on first use.
#include "platform/xlsxwriter_library.h"

namespace zota {

const char* const kXlsxwriterLibraryName = ZOTA_XLSXWRITER_SONAME;

const XlsxwriterFunctions* XlsxwriterLibrary() {
  static const XlsxwriterFunctions* const loaded = LoadFunctionTable<XlsxwriterFunctions>(
      kXlsxwriterLibraryName, [](void* library, XlsxwriterFunctions& table) {
        bool bound = true;
        ZOTA_XLSXWRITER_FUNCTIONS(ZOTA_BIND_FUNCTION)
        return bound;
      });
  return loaded;
}

}  // namespace zota
