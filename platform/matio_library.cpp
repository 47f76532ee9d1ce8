// Opening the library on first use.
#include "platform/matio_library.h"

namespace zota {

const char* const kMatioLibraryName = ZOTA_MATIO_SONAME;

const MatioFunctions* MatioLibrary() {
  ZOTA_OPEN_FUNCTION_TABLE(MatioFunctions, kMatioLibraryName, ZOTA_MATIO_FUNCTIONS);
}

}  // namespace zota
