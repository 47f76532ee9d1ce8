// Opening the library on first use.
#include "platform/curl_library.h"

namespace zota {

const char* const kCurlLibraryName = ZOTA_CURL_SONAME;

const CurlFunctions* CurlLibrary() {
  ZOTA_OPEN_FUNCTION_TABLE(CurlFunctions, kCurlLibraryName, ZOTA_CURL_FUNCTIONS);
}

}  // namespace zota
