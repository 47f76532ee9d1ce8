// Opening the library on first use.
#include "platform/odbc_library.h"

namespace zota {

const char* const kOdbcLibraryName = ZOTA_ODBC_SONAME;

const OdbcFunctions* OdbcLibrary() {
  static const OdbcFunctions* const loaded = LoadFunctionTable<OdbcFunctions>(
      kOdbcLibraryName, [](void* library, OdbcFunctions& table) {
        bool bound = true;
        ZOTA_ODBC_FUNCTIONS(ZOTA_BIND_FUNCTION)
        return bound;
      });
  return loaded;
}

}  // namespace zota
