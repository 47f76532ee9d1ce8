// Zipped XML workbooks written with libxlsxwriter: one worksheet, numbers as numbers and
// texts as strings.
#pragma once

#include "datafiles/spreadsheets/sheet_writer.h"

namespace zota {

class CopyXLSX : public CopySheet {
 public:
  const char* OptionName() override { return "XLSX"; }

 protected:
  void Emit(const std::vector<SheetCell>& cells, long rows, long columns) override;
};

}  // namespace zota
