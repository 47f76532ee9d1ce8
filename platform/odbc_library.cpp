// Opening the library on first use.
#include "platform/odbc_library.h"

namespace zota {

const char* const kOdbcLibraryName = ZOTA_ODBC_SONAME;

const OdbcFunctions* OdbcLibrary() {
  ZOTA_OPEN_FUNCTION_TABLE(OdbcFunctions, kOdbcLibraryName, ZOTA_ODBC_FUNCTIONS);
}

}  // namespace zota
