// The portable text form of series: readable by people and exact. Each series is a block:
//   SERIES name
//   CALENDAR class periods panel block digits year:period:day base
//   COMMENT text            (none, one or two)
//   COUNT n
//   the n values, five to a line, NA for missing
//   END
#pragma once

#include <string>
#include <vector>

#include "datafiles/reader.h"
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

}  // namespace zota
