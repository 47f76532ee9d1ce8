// Opening the library on first use.
#include "platform/readstat_library.h"

namespace zota {

const char* const kReadstatLibraryName = ZOTA_READSTAT_SONAME;

const ReadstatFunctions* ReadstatLibrary() {
  static const ReadstatFunctions* const loaded = LoadFunctionTable<ReadstatFunctions>(
      kReadstatLibraryName, [](void* library, ReadstatFunctions& table) {
        bool bound = true;
        ZOTA_READSTAT_FUNCTIONS(ZOTA_BIND_FUNCTION)
        return bound;
      });
  return loaded;
}

}  // namespace zota
