// Series dropped onto a data window from another window: each element brings its name, up
// to two comment lines, its calendar and its values, and is read like a series file.
#pragma once

#include <string>
#include <vector>

#include "datafiles/reader.h"

namespace zota {

struct DROPELEMENT {
  std::string name;
  std::vector<std::string> comments;
  DATEINFO dates;
  std::vector<double> values;
};

class DataDrop : public ESeriesRead {
 public:
  std::vector<DROPELEMENT> elements;

  const char* OptionName() override { return "DROP"; }
  const char* LongName() override { return "Dropped series"; }
  void Initialize() override { next_ = 0; }
  LOGICAL NextSeries(DATAVARIABLE* variable) override;
  // Takes a dropped element's name, comments and values as the next series.
  LOGICAL NextSeries(DATAVARIABLE* variable, const DROPELEMENT& element);
  LOGICAL SeriesHeader(DATAVARIABLE* variable) override;
  void SeriesLoadData(DATAVARIABLE* variable, double* buffer, long count) override;
  LOGICAL NextColumn() override;

 private:
  const DROPELEMENT* current_ = nullptr;
  size_t next_ = 0, value_ = 0;
};

}  // namespace zota
