// DIF, the data interchange text format: a header of topics (TABLE, VECTORS, TUPLES, ...)
// ending at DATA, then the cells row by row, each row opened by BOT and the data closed by
// EOD. Numbers carry an indicator: V a value, NA missing, TRUE and FALSE 1 and 0.
#pragma once

#include "datafiles/reader.h"
#include "datafiles/spreadsheets/sheet_writer.h"

namespace zota {

class DataDIF : public ETableRead {
 public:
  using ETableRead::ImportToTable;
  void ImportToTable() override;
  const char* OptionName() override { return "DIF"; }
  const char* LongName() override { return "Data interchange format"; }
  // Parses bytes already in memory.
  void ImportBytes(const char* data, size_t size);
};

class CopyDIF : public CopySheet {
 public:
  CopyDIF() { binary_ = false; }
  const char* OptionName() override { return "DIF"; }

 protected:
  void Emit(const std::vector<SheetCell>& cells, long rows, long columns) override;
};

}  // namespace zota
