// Opening the library on first use.
#include "platform/curl_library.h"

namespace zota {

const char* const kCurlLibraryName = ZOTA_CURL_SONAME;

const CurlFunctions* CurlLibrary() {
  static const CurlFunctions* const loaded = LoadFunctionTable<CurlFunctions>(
      kCurlLibraryName, [](void* library, CurlFunctions& table) {
        bool bound = true;
        ZOTA_CURL_FUNCTIONS(ZOTA_BIND_FUNCTION)
        return bound;
      });
  return loaded;
}

}  // namespace zota
