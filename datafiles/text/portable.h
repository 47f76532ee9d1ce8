// The portable text form of series: readable by people and exact. Each series is a block:
//   SERIES name
//   CALENDAR class periods panel block digits year:period:day base
//   COMMENT text            (none, one or two)
//   COUNT n
//   the n values, five to a line, NA for missing
//   END
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "datafiles/reader.h"
#include "datafiles/table_writer.h"
#include "datafiles/writer.h"

namespace zota {

class DataPortable : public ESeriesRead {
 public:
  const char* OptionName() override { return "PORTABLE"; }
  const char* LongName() override { return "Portable text"; }
  void Initialize() override;
  LOGICAL NextSeries(DATAVARIABLE* variable) override;
  LOGICAL SeriesHeader(DATAVARIABLE* variable) override;
  void SeriesLoadData(DATAVARIABLE* variable, double* buffer, long count) override;
  LOGICAL NextColumn() override;
  void SeriesSkip() override;

 private:
  bool NextLine(std::string& line);
  [[noreturn]] void Bad(const char* wanted, const std::string& found);
  std::string text_;
  size_t at_ = 0;
  bool headerRead_ = false, valuesRead_ = false;
  std::vector<double> values_;
  size_t next_ = 0;
};

class CopyPortable : public EBaseCopy {
 public:
  const char* OptionName() override { return "PORTABLE"; }

 protected:
  void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) override;
};

// A table in the portable format: each column that holds numbers becomes an undated
// series, named by its title (else C1, C2, ...), its values the column's rows from its
// first number on, blanks missing; texts (labels) are no values.
class CopyPortableTable : public CopyPortable, public ETableCopy {
 public:
  void Begin(long rows, long columns) override;
  void Header(long column, const char* text, int kind, long width, const void* data) override;
  void InsertString(long row, long column, const char* text) override {}
  void InsertReal(long row, long column, double value, const char* picture) override;
  void InsertInteger(long row, long column, long value, JSTATE justification, BOXSTATE box) override;
  void InsertBlank(long row, long column, BOXSTATE box) override;
  void End() override;
  void Close() override { EBaseCopy::Close(); }

 private:
  struct Column {
    std::string title;
    long firstRow = -1;  // of a number
    std::vector<std::pair<long, double>> cells;
  };
  Column& At(long column);
  std::vector<Column> columns_;
};

}  // namespace zota
