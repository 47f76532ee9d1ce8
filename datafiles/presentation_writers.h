// Writers of tables for reading, not for reading back: HTML, TeX, RTF and the XML
// workbook, and the tab-separated table writer of the clipboard. Each is both a table
// writer (reports, data windows, the grid copy) and a series writer (COPY lays its series
// out as a table through the same calls). Cells are escaped as each format needs, and
// numbers without a picture or display text are written losslessly, missing ones as NA.
#pragma once

#include <map>
#include <string>

#include "datafiles/table_writer.h"
#include "datafiles/text/delimited_writer.h"
#include "datafiles/writer.h"

namespace zota {

class CopyTableText : public EBaseCopy, public ETableCopy {
 public:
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
  struct Cell {
    std::string text;
    bool number = false;
  };
  void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) override;
  virtual std::string Escape(const std::string& text) = 0;
  virtual std::string Preamble(long columns) = 0;
  virtual std::string RowText(const std::vector<Cell>& cells) = 0;
  virtual std::string Postamble() = 0;
  void Place(long row, long column, std::string text, bool number);
  void FlushRow();
  long columns_ = 0;
  long row_ = -1;
  std::map<long, Cell> cells_;
  bool begun_ = false;
  std::string out_;
};

class CopyHTML : public CopyTableText {
 public:
  const char* OptionName() override { return "HTML"; }

 protected:
  std::string Escape(const std::string& text) override;
  std::string Preamble(long columns) override;
  std::string RowText(const std::vector<Cell>& cells) override;
  std::string Postamble() override;
};

class CopyTeX : public CopyTableText {
 public:
  const char* OptionName() override { return "TEX"; }

 protected:
  std::string Escape(const std::string& text) override;
  std::string Preamble(long columns) override;
  std::string RowText(const std::vector<Cell>& cells) override;
  std::string Postamble() override;
};

class CopyRTF : public CopyTableText {
 public:
  const char* OptionName() override { return "RTF"; }

 protected:
  std::string Escape(const std::string& text) override;
  std::string Preamble(long columns) override;
  std::string RowText(const std::vector<Cell>& cells) override;
  std::string Postamble() override;
};

class CopyXMLWorkbook : public CopyTableText {
 public:
  const char* OptionName() override { return "XML"; }

 protected:
  std::string Escape(const std::string& text) override;
  std::string Preamble(long columns) override;
  std::string RowText(const std::vector<Cell>& cells) override;
  std::string Postamble() override;
};

// The tab-separated table writer: a tab before every cell not in column 0, the text as it
// is, a line end after each row.
class CopyTDF : public CopyDelimited, public ETableCopy {
 public:
  CopyTDF() : CopyDelimited(kTab) {}
  void EndRow(long row) override;
  void InsertString(long row, long column, const char* text) override;
  void InsertReal(long row, long column, double value, const char* picture) override;
  void InsertReal(long row, long column, double value, const char* text, JSTATE justification,
                  BOXSTATE box) override;
  void InsertInteger(long row, long column, long value, JSTATE justification, BOXSTATE box) override;
  void InsertBlank(long row, long column, BOXSTATE box) override;
  void Close() override { EBaseCopy::Close(); }
};

}  // namespace zota
