// The numerical-computing data-file library's functions, opened on the first .mat file read.
#pragma once

#include <matio.h>

#include "platform/shared_library.h"

namespace zota {

#define ZOTA_MATIO_FUNCTIONS(X) \
  X(Mat_LogInitFunc) X(Mat_Open) X(Mat_Close) X(Mat_GetVersion) X(Mat_VarReadNextInfo) \
  X(Mat_VarReadInfo) X(Mat_VarRead) X(Mat_VarFree)

struct MatioFunctions {
  ZOTA_FUNCTION_SLOTS(ZOTA_MATIO_FUNCTIONS)
};

extern const char* const kMatioLibraryName;

// nullptr when the library is not installed or lacks one of the functions.
const MatioFunctions* MatioLibrary();

}  // namespace zota
