// The base of the spreadsheet writers (XLSX, DIF, WKS, DBF): series and table cells are
// gathered into one grid, and the format writes the grid out whole when it is complete,
// since these formats need the table's extent (or the whole package) before the cells.
// Missing numbers are written as the text NA, so they read back as missing.
#pragma once

#include <string>
#include <vector>

#include "datafiles/table_writer.h"
#include "datafiles/writer.h"

namespace zota {

struct SheetCell {
  long row = 0, column = 0;
  bool text = false;
  bool missing = false;  // a missing number, held as the text "NA" for formats without one
  double number = 0;
  std::string chars;
};

class CopySheet : public EBaseCopy, public ETableCopy {
 public:
  CopySheet() { binary_ = true; }
  void Begin(long rows, long columns) override;
  void InsertString(long row, long column, const char* text) override;
  void InsertReal(long row, long column, double value, const char* picture) override;
  void InsertInteger(long row, long column, long value, JSTATE justification, BOXSTATE box) override;
  void InsertBlank(long row, long column, BOXSTATE box) override {}
  void End() override;
  void Close() override { EBaseCopy::Close(); }

 protected:
  void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) override;
  // Writes the grid: cells sorted by row then column, one per place, rows and columns
  // the extent of the grid.
  virtual void Emit(const std::vector<SheetCell>& cells, long rows, long columns) = 0;
  // The format's name in messages.
  const char* Name() { return OptionName(); }
  [[noreturn]] void Failed(const std::string& why);

 private:
  SheetCell& Place(long row, long column);
  std::vector<SheetCell> cells_;
  bool emitted_ = false;
};

}  // namespace zota
