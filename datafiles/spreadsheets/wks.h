// Worksheet files of the WKS and WK1 generation: a stream of records (opcode, length,
// body) from BOF to EOF, cells as INTEGER, NUMBER, LABEL and FORMULA records (formulas
// with their computed values). The later WK3 and WK4 layouts are not read.
#pragma once

#include "datafiles/reader.h"
#include "datafiles/spreadsheets/sheet_writer.h"

namespace zota {

class DataWKS : public ETableRead {
 public:
  using ETableRead::ImportToTable;
  LOGICAL Header() override;
  void ImportToTable() override;
  // A file that cannot be read as this format is a numbered message with the reason.
  void Process(EDataTarget* into) override;
  int Scan(EDataTarget* into) override;
  const char* OptionName() override { return "WKS"; }
  const char* LongName() override { return "Worksheet (WKS, WK1)"; }
  void ImportBytes(const char* data, size_t size);

 private:
  std::string bytes_;
  bool loaded_ = false;
};

class CopyWKS : public CopySheet {
 public:
  const char* OptionName() override { return "WKS"; }

 protected:
  void Emit(const std::vector<SheetCell>& cells, long rows, long columns) override;
};

}  // namespace zota
