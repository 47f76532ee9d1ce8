// The writer of older binary workbooks (format 125): one worksheet of numbers and texts,
// the texts in the workbook's shared-string table, in a compound file of one stream. Cells
// are gathered first and the file is written at the end, so an error (a table larger than
// the layout holds) leaves nothing half written.
#pragma once

#include <string>
#include <vector>

#include "datafiles/table_writer.h"
#include "datafiles/writer.h"

namespace zota {

class CopyXLS : public EBaseCopy, public ETableCopy {
 public:
  CopyXLS() { binary_ = true; }
  const char* OptionName() override { return "XLS"; }

  void Begin(long rows, long columns) override;
  void InsertString(long row, long column, const char* text) override;
  void InsertReal(long row, long column, double value, const char* picture) override;
  void InsertReal(long row, long column, double value, const char* text, JSTATE justification,
                  BOXSTATE box) override;
  void InsertInteger(long row, long column, long value, JSTATE justification, BOXSTATE box) override;
  void InsertBlank(long row, long column, BOXSTATE box) override {}
  void End() override;
  void Close() override { EBaseCopy::Close(); }

  // The whole file for the cells given so far.
  std::string Workbook() const;

 protected:
  void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) override;

 private:
  struct Cell {
    uint32_t row;
    uint16_t column;
    bool text;
    double value;     // a number, or the index of a text
    bool missing = false;  // the sheet's #N/A error value
  };
  void Place(long row, long column, bool text, double value, bool missing = false);
  std::vector<Cell> cells_;
  std::vector<std::string> texts_;
};

}  // namespace zota
