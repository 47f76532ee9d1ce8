// The database reader (format 135), through the system's ODBC driver manager: the
// program's query runs against the data source its text names, and the result fills the
// table, the column names in the first row. The text is "DSN=name;" (or any connection
// attributes, each "KEY=value;") followed by the query, e.g. "DSN=sales; SELECT * FROM t".
// Numeric columns give numbers, date columns date texts, other columns texts; NULL is NA.
// A driver's error is shown with the driver's own words as message 1891.
#pragma once

#include <string>

#include "datafiles/reader.h"

namespace zota {

class DataODBC : public ETableRead {
 public:
  using ETableRead::ImportToTable;
  void ExtraSpecs(const char* text) override { query_ = text != nullptr ? text : ""; }
  void ImportToTable() override;
  // The file fixes its layout: its variables are the series, whatever ORG says.
  LOGICAL CanReadByRows() override { return FALSE; }
  const char* OptionName() override { return "ODBC"; }
  const char* LongName() override { return "ODBC"; }

 private:
  std::string query_;
};

// Splits the leading "KEY=value;" attributes off a query text: the connection attributes
// and the statement.
void SplitConnection(const std::string& text, std::string& connection, std::string& statement);

}  // namespace zota
