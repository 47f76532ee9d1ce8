// A private ODBC set-up for tests: driver and data-source files in a fresh folder under the
// build folder (never in the user's home), named through the driver manager's environment
// variables before its first use, and a SQLite database made there through the SQLite
// ODBC driver itself.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/odbc_library.h"
#include "tests/test_paths.h"

namespace zota::testing {

class OdbcScratch {
 public:
  // The data source "zotatest" names the database "test.db" in the folder.
  OdbcScratch() {
    std::string pattern = zota::TestBinaryDir() + "/odbc-test-XXXXXX";
    folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    std::ofstream(folder_ + "/odbcinst.ini")
        << "[ZotaSQLite3]\nDriver=" << DriverPath() << "\nDontDLClose=1\n";
    std::ofstream(folder_ + "/odbc.ini")
        << "[zotatest]\nDriver=ZotaSQLite3\nDatabase=" << folder_ << "/test.db\n";
    setenv("ODBCSYSINI", folder_.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (folder_ + "/odbc.ini").c_str(), 1);
  }
  ~OdbcScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& Folder() const { return folder_; }

  static std::string DriverPath() {
    for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
                          "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
                          "/usr/lib/odbc/libsqlite3odbc.so"}) {
      if (std::filesystem::exists(p)) return p;
    }
    return "libsqlite3odbc.so";
  }

  // Runs statements on the data source; the first column of the last one's first row.
  double Run(const std::vector<std::string>& statements) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;  // the driver's own, kept past its handles
#endif
    const OdbcFunctions* sql = OdbcLibrary();
    if (sql == nullptr) return -1;
    SQLHENV env;
    SQLHDBC dbc;
    SQLHSTMT stmt;
    sql->SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    sql->SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    sql->SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    std::string connect = "DSN=zotatest;";
    double result = -1;
    if (SQL_SUCCEEDED(sql->SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()), SQL_NTS,
                                       nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
      for (const std::string& s : statements) {
        sql->SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        std::string text = s;
        if (SQL_SUCCEEDED(sql->SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)) &&
            SQL_SUCCEEDED(sql->SQLFetch(stmt))) {
          SQLLEN indicator;
          sql->SQLGetData(stmt, 1, SQL_C_DOUBLE, &result, sizeof result, &indicator);
        }
        sql->SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      }
      sql->SQLDisconnect(dbc);
    }
    sql->SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    sql->SQLFreeHandle(SQL_HANDLE_ENV, env);
    return result;
  }

 private:
  std::string folder_;
};

}  // namespace zota::testing
