// Opening the library on first use.
#include "platform/readstat_library.h"

namespace zota {

const char* const kReadstatLibraryName = ZOTA_READSTAT_SONAME;

const ReadstatFunctions* ReadstatLibrary() {
  ZOTA_OPEN_FUNCTION_TABLE(ReadstatFunctions, kReadstatLibraryName, ZOTA_READSTAT_FUNCTIONS);
}

}  // namespace zota
