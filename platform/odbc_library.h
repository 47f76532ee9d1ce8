// The ODBC driver manager's functions, opened on the first database read.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include "platform/shared_library.h"

namespace zota {

#define ZOTA_ODBC_FUNCTIONS(X) \
  X(SQLAllocHandle) X(SQLFreeHandle) X(SQLGetDiagRec) X(SQLSetEnvAttr) X(SQLDriverConnect) \
  X(SQLDisconnect) X(SQLExecDirect) X(SQLNumResultCols) X(SQLDescribeCol) X(SQLFetch)      \
  X(SQLGetData)

struct OdbcFunctions {
  ZOTA_FUNCTION_SLOTS(ZOTA_ODBC_FUNCTIONS)
};

extern const char* const kOdbcLibraryName;

// nullptr when the library is not installed or lacks one of the functions.
const OdbcFunctions* OdbcLibrary();

}  // namespace zota
