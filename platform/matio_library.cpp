// Opening the library on first use.
#include "platform/matio_library.h"

namespace zota {

const char* const kMatioLibraryName = ZOTA_MATIO_SONAME;

const MatioFunctions* MatioLibrary() {
  static const MatioFunctions* const loaded = LoadFunctionTable<MatioFunctions>(
      kMatioLibraryName, [](void* library, MatioFunctions& table) {
        bool bound = true;
        ZOTA_MATIO_FUNCTIONS(ZOTA_BIND_FUNCTION)
        return bound;
      });
  return loaded;
}

}  // namespace zota
