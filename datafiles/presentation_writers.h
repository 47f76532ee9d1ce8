// Writers of tables for reading, not for reading back: HTML, TeX, RTF and the XML
// workbook, and the tab-separated table writer of the clipboard. Each is both a table
// writer (reports, data windows, the grid copy) and a series writer (COPY lays its series
// out as a table through the same calls). Cells are escaped as each format needs, and
// numbers without a picture or display text are written losslessly, missing ones as NA.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "datafiles/table_writer.h"
#include "datafiles/text/delimited_writer.h"
#include "datafiles/writer.h"

namespace zota {

// One row per presentation format: how a cell's text is escaped, what opens and closes the
// table, and how a row of cells is laid out (row 0 is the header row).
struct PresentationCell {
  std::string text;
  bool number = false;
  double value = 0;        // a number cell's value, whatever its display text shows
  bool missingValue = false;  // a real that is missing
};

struct PresentationFormat {
  const char* optionName;
  std::string (*escape)(const std::string& text);
  std::string (*preamble)(long columns);
  std::string (*rowText)(const std::vector<PresentationCell>& cells, long row);
  const char* postamble;
};

extern const PresentationFormat kHTMLFormat, kTeXFormat, kRTFFormat, kXMLWorkbookFormat;

class CopyTableText : public EBaseCopy, public ETableCopy {
 public:
  explicit CopyTableText(const PresentationFormat& format) : format_(format) {}
  const char* OptionName() override { return format_.optionName; }
  void Begin(long rows, long columns) override;
  void StartRow(long row) override;
  void EndRow(long row) override;
  void InsertString(long row, long column, const char* text) override;
  void InsertReal(long row, long column, double value, const char* picture) override;
  void InsertReal(long row, long column, double value, const char* text, JSTATE justification,
                  BOXSTATE box) override;
  void InsertInteger(long row, long column, long value, JSTATE justification, BOXSTATE box) override;
  void InsertBlank(long row, long column, BOXSTATE box) override;
  void End() override;
  void Close() override { EBaseCopy::Close(); }

 protected:
  void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) override;
  void Place(long row, long column, std::string text, bool number, double value = 0,
             bool missingValue = false);
  void FlushRow();
  const PresentationFormat& format_;
  long columns_ = 0;
  long row_ = -1;
  std::map<long, PresentationCell> cells_;
  bool begun_ = false;
  std::string out_;
};

template <const PresentationFormat& Format>
class CopyPresentation : public CopyTableText {
 public:
  CopyPresentation() : CopyTableText(Format) {}
};

using CopyHTML = CopyPresentation<kHTMLFormat>;
using CopyTeX = CopyPresentation<kTeXFormat>;
using CopyRTF = CopyPresentation<kRTFFormat>;
using CopyXMLWorkbook = CopyPresentation<kXMLWorkbookFormat>;

// The tab-separated table writer: a tab before every cell not in column 0, the text as it
// is, a line end after each row. Made for comma-separated text it puts commas between the
// cells and quotes a text that holds a comma, a quote or a line end, so it reads back whole;
// made for PRN it puts blanks between them and writes every text in double quotes.
class CopyTDF : public CopyDelimited, public ETableCopy {
 public:
  explicit CopyTDF(Kind kind = kTab) : CopyDelimited(kind), kind_(kind) {}
  void EndRow(long row) override;
  void InsertString(long row, long column, const char* text) override;
  void InsertReal(long row, long column, double value, const char* picture) override;
  void InsertReal(long row, long column, double value, const char* text, JSTATE justification,
                  BOXSTATE box) override;
  void InsertInteger(long row, long column, long value, JSTATE justification, BOXSTATE box) override;
  void InsertBlank(long row, long column, BOXSTATE box) override;
  void Close() override { EBaseCopy::Close(); }

 protected:
  bool free_ = false;  // free format: blanks between cells, a text quoted only when it must be

 private:
  void Cell(long column, const char* text, bool isText);
  Kind kind_;
};

// A table in free format: each row a line of cells separated by blanks.
class CopyFreeTable : public CopyTDF {
 public:
  CopyFreeTable() : CopyTDF(kPRN) { free_ = true; }
  const char* OptionName() override { return "FREE"; }
};

}  // namespace zota
