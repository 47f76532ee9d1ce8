// Reading series from and writing series to the native data file.
#pragma once

#include <vector>

#include "datafiles/containers/zota_file.h"
#include "datafiles/reader.h"
#include "datafiles/writer.h"

namespace zota {

class DataZOTA : public ESeriesRead {
 public:
  const char* OptionName() override { return "ZOTA"; }
  const char* LongName() override { return "Native data file"; }
  void Initialize() override;
  LOGICAL NextSeries(DATAVARIABLE* variable) override;
  LOGICAL SeriesHeader(DATAVARIABLE* variable) override;
  void SeriesLoadData(DATAVARIABLE* variable, double* buffer, long count) override;
  LOGICAL NextColumn() override;

 protected:
  // Reads the values straight into a block the target may take over as its storage.
  void ProcessOne(DATAVARIABLE* variable) override;

 private:
  ZOTACore core_;
  std::vector<uint32_t> directory_;
  size_t nextSeries_ = 0;
  std::vector<double> values_;
  size_t nextValue_ = 0;
};

// Writes the series as a new native file on the unit.
class CopyZOTA : public EBaseCopy {
 public:
  CopyZOTA() { binary_ = true; }
  const char* OptionName() override { return "ZOTA"; }
  // Values are written from where the source holds them.
  bool ReadsThroughValueAt() const override { return true; }

 protected:
  void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) override;
};

}  // namespace zota
