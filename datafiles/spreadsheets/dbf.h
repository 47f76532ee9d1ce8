// dBASE tables (DBF): a header with the record count and lengths, field descriptors, then
// fixed-width records. The table read holds the field names in its first row and a row per
// record not marked deleted. Written files are dBASE III tables: numeric fields for series,
// a character field for dates, names cut to 10 characters.
#pragma once

#include "datafiles/reader.h"
#include "datafiles/spreadsheets/sheet_writer.h"

namespace zota {

class DataDBF : public ETableRead {
 public:
  using ETableRead::ImportToTable;
  void ImportToTable() override;
  const char* OptionName() override { return "DBF"; }
  const char* LongName() override { return "dBASE table"; }
  void ImportBytes(const char* data, size_t size);
};

class CopyDBF : public CopySheet {
 public:
  const char* OptionName() override { return "DBF"; }

 protected:
  void Emit(const std::vector<SheetCell>& cells, long rows, long columns) override;
};

}  // namespace zota
