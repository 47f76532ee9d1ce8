// The ODBC reader. Handles are held by small owners so an error thrown half way frees
// them; the rows are fetched one at a time and each column read with SQLGetData, which
// every driver supports whatever the column's type.
#include "datafiles/database/odbc_source.h"

#include <cctype>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "base/types.h"
#include "datafiles/library_missing.h"
#include "platform/odbc_library.h"

namespace zota {

namespace {

// The driver manager, opened by the first read, which checks that it is there.
const OdbcFunctions& Sql() { return *OdbcLibrary(); }

// Owns one ODBC handle. Locals are destroyed in reverse order, so in ImportToTable the statement
// goes before the connection and the connection before the environment, as ODBC requires. A failed
// allocation does not throw: get() returns the null handle, and the caller must test it.
class Handle {
 public:
  Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
    if (!SQL_SUCCEEDED(Sql().SQLAllocHandle(type, parent, &handle_))) handle_ = SQL_NULL_HANDLE;
  }
  ~Handle() {
    if (handle_ != SQL_NULL_HANDLE) Sql().SQLFreeHandle(type_, handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  SQLHANDLE get() const { return handle_; }
  SQLSMALLINT type() const { return type_; }

 private:
  SQLSMALLINT type_;
  SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The driver's own words for the last failure on a handle.
[[noreturn]] void DriverError(const Handle& handle, const char* what) {
  std::string text;
  SQLCHAR state[6] = {0};
  SQLCHAR message[1024];
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  // Takes up to four diagnostic records, joined by semicolons, and stops at the first that cannot
  // be had. With none at all, the caller's own words are used.
  for (SQLSMALLINT record = 1; record <= 4; ++record) {
    if (!SQL_SUCCEEDED(Sql().SQLGetDiagRec(handle.type(), handle.get(), record, state, &native, message,
                                     SQLSMALLINT(sizeof message), &length)))
      break;
    if (!text.empty()) text += "; ";
    text += reinterpret_cast<const char*>(message);
  }
  if (text.empty()) text = what;
  error(msg::kDatabaseError, text.c_str());
}

// Columns of these types are fetched as doubles, so a BIGINT beyond 2^53 or a long DECIMAL is
// rounded. Every other type is fetched as text.
bool IsNumericType(SQLSMALLINT type) {
  switch (type) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIGINT: case SQL_REAL:
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_DECIMAL: case SQL_NUMERIC: case SQL_BIT:
      return true;
    default:
      return false;
  }
}

bool IsDateType(SQLSMALLINT type) {
  // Both the ODBC 2 and the ODBC 3 codes are accepted. A type holding only a time of day is not
  // among them and keeps its full text.
  return type == SQL_TYPE_DATE || type == SQL_DATE || type == SQL_TYPE_TIMESTAMP || type == SQL_TIMESTAMP;
}

}  // namespace

// Takes key=value; pairs off the front until something else is met; the rest is the statement.
// From "DSN=sales;UID=x;SELECT a FROM t" the first two pairs form the connection, and SELECT ends
// the loop because a blank, not '=', follows it.
void SplitConnection(const std::string& text, std::string& connection, std::string& statement) {
  size_t at = 0;
  connection.clear();
  for (;;) {
    size_t p = at;
    while (p < text.size() && std::isspace(uint8_t(text[p]))) ++p;
    size_t key = p;
    while (key < text.size() && (std::isalnum(uint8_t(text[key])) || text[key] == '_')) ++key;
    if (key == p || key >= text.size() || text[key] != '=') break;
    // A value in braces may hold semicolons.
    size_t end = key + 1;
    // For "{a;b};" the search for the closing semicolon starts at the brace's end, so the inner
    // one is passed over.
    if (end < text.size() && text[end] == '{') end = text.find('}', end);
    end = end == std::string::npos ? std::string::npos : text.find(';', end);
    // A pair without its closing semicolon is not taken: "DSN=sales" alone leaves the connection
    // empty and stays in the statement.
    if (end == std::string::npos) break;
    connection.append(text, p, end + 1 - p);
    at = end + 1;
  }
  statement = text.substr(at);
}

// Fills the table row by row: row 0 holds the column names as texts, and each fetched row follows.
// Every row must push exactly one cell per column, as a cell is found at row * columns + column.
void DataODBC::ImportToTable() {
#if defined(__SANITIZE_ADDRESS__)
  // The driver manager and the drivers it loads keep allocations of their own after their
  // handles are freed; they are not this program's to free.
  __lsan::ScopedDisabler driverAllocations;
#endif
  table.Clear();
  std::string connection, statement;
  SplitConnection(query_, connection, statement);
  if (connection.empty())
    error(msg::kRequires, "FORMAT=ODBC", "a data source before the query (DSN=name;)");
  if (OdbcLibrary() == nullptr) LibraryMissing("ODBC", kOdbcLibraryName);

  Handle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
  if (environment.get() == SQL_NULL_HANDLE) error(msg::kDatabaseError, "the driver manager cannot start");
  // The version must be set before a connection handle is allocated, else the driver manager
  // refuses the allocation.
  Sql().SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  Handle link(SQL_HANDLE_DBC, environment.get());
  if (link.get() == SQL_NULL_HANDLE) DriverError(environment, "no connection handle");
  // The connection text may hold a password: it is handed to the driver and never shown.
  if (!SQL_SUCCEEDED(Sql().SQLDriverConnect(link.get(), nullptr,
                                      reinterpret_cast<SQLCHAR*>(connection.data()), SQLSMALLINT(connection.size()),
                                      nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
    DriverError(link, "the data source cannot be reached");
  // Declared between link and query on purpose: the statement is freed first, then the connection
  // is closed, and only then is its handle freed, which fails while still connected.
  struct Disconnect {
    SQLHANDLE link;
    ~Disconnect() { Sql().SQLDisconnect(link); }
  } disconnect{link.get()};
  Handle query(SQL_HANDLE_STMT, link.get());
  if (query.get() == SQL_NULL_HANDLE) DriverError(link, "no statement handle");
  if (!SQL_SUCCEEDED(Sql().SQLExecDirect(query.get(), reinterpret_cast<SQLCHAR*>(statement.data()),
                                   SQLINTEGER(statement.size()))))
    DriverError(query, "the query failed");

  SQLSMALLINT columns = 0;
  if (!SQL_SUCCEEDED(Sql().SQLNumResultCols(query.get(), &columns))) DriverError(query, "the query has no result");
  // A statement that yields no result set leaves the table empty, with no rows or columns.
  if (columns <= 0) return;
  std::vector<SQLSMALLINT> types(size_t(columns), 0);
  table.columns = columns;
  table.cells.reserve(size_t(columns) * 1024);
  for (SQLSMALLINT c = 1; c <= columns; ++c) {
    SQLCHAR name[256];
    SQLSMALLINT nameLength = 0, type = 0, decimals = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(Sql().SQLDescribeCol(query.get(), c, name, SQLSMALLINT(sizeof name), &nameLength, &type, &size,
                                      &decimals, &nullable)))
      DriverError(query, "a column cannot be described");
    types[size_t(c - 1)] = type;
    table.cells.push_back(table.Text(reinterpret_cast<const char*>(name)));
  }
  // Starts at 1 because the row of names is already in the cells.
  long rows = 1;
  std::string text;
  char buffer[512];
  for (;;) {
    const SQLRETURN fetched = Sql().SQLFetch(query.get());
    if (fetched == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(fetched)) DriverError(query, "a row cannot be fetched");
    // Columns are read in rising order, the only order that every driver supports for SQLGetData.
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
      const SQLSMALLINT type = types[size_t(c - 1)];
      SQLLEN indicator = 0;
      if (IsNumericType(type)) {
        double x = 0;
        if (!SQL_SUCCEEDED(Sql().SQLGetData(query.get(), c, SQL_C_DOUBLE, &x, sizeof x, &indicator)))
          DriverError(query, "a value cannot be read");
        table.cells.push_back(indicator == SQL_NULL_DATA ? missing : x);
        continue;
      }
      // Texts of any length, taken in pieces.
      text.clear();
      bool null = false;
      for (;;) {
        // Each call continues where the last one stopped. A cut piece returns
        // SQL_SUCCESS_WITH_INFO, which keeps the loop going; SQL_SUCCESS marks the last piece.
        const SQLRETURN got = Sql().SQLGetData(query.get(), c, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (got == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(got)) DriverError(query, "a value cannot be read");
        if (indicator == SQL_NULL_DATA) {
          null = true;
          break;
        }
        // The indicator gives the length still left before this call, or no total, and one byte of
        // the buffer goes to the terminator. A text of 1200 bytes arrives as 511, 511 and 178.
        const size_t piece = indicator == SQL_NO_TOTAL || size_t(indicator) >= sizeof buffer
                                 ? sizeof buffer - 1 : size_t(indicator);
        text.append(buffer, piece);
        if (got == SQL_SUCCESS) break;
      }
      if (null) {
        table.cells.push_back(missing);
      } else if (IsDateType(type)) {
        // "2024-03-05 14:30:00" is stored as "2024-03-05".
        table.cells.push_back(table.Text(text.substr(0, 10)));  // the day of a date or a time
      } else {
        // An empty text becomes a blank cell, distinct from a database null, which was stored as
        // missing above.
        table.cells.push_back(text.empty() ? DataTable::Blank() : table.Text(text));
      }
    }
    ++rows;
  }
  table.rows = rows;
}

}  // namespace zota
