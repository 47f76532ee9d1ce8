// Test support for the data-file formats: a target that keeps what a reader delivers, a
// source that hands out series held in memory, and helpers that write and read files.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/io_test_support.h"
#include "base/raised_error.h"
#include "base/unit.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "datafiles/writer.h"

namespace zota::testing {

// Keeps every delivered value by series name and entry.
class CollectTarget : public EDataTarget {
 public:
  std::vector<std::string> requested;  // names given to unlabelled series
  long observationCount = -1;
  std::map<std::string, std::map<long, double>> series;
  std::vector<std::string> order;
  std::map<std::string, DATAVARIABLE> variables;

  long NumberObs() override { return observationCount; }
  long NumberRequested() override { return requested.empty() ? -1 : long(requested.size()); }
  const char* RequestLabel(long index) override {
    return index >= 1 && size_t(index) <= requested.size() ? requested[size_t(index - 1)].c_str()
                                                           : nullptr;
  }
  LOGICAL SeriesCheck(VARIABLEINFO* info, const char* name) override {
    current_ = name;
    order.push_back(name);
    series[current_];
    return TRUE;
  }
  void Dispose(long entry, VARIABLEINFO* info) override { series[current_][entry] = info->value; }
  void SeriesFinish(VARIABLEINFO*, DATEINFO* dates, DATAVARIABLE* variable) override {
    if (variable != nullptr) variables[current_] = *variable;
    if (dates != nullptr) sourceDates[current_] = *dates;
  }
  std::map<std::string, DATEINFO> sourceDates;  // the file's calendar of each series
  // The values of entries 1..n of a series (missing where nothing was delivered).
  std::vector<double> Values(const std::string& name, long n) const {
    std::vector<double> out(size_t(n), missing);
    auto found = series.find(name);
    if (found == series.end()) return {};
    for (auto [entry, value] : found->second) {
      if (entry >= 1 && entry <= n) out[size_t(entry - 1)] = value;
    }
    return out;
  }

 private:
  std::string current_;
};

struct MemorySeries {
  std::string name;
  DATEINFO dates;
  std::vector<double> values;
  std::vector<std::string> comments;
};

// Hands out series held in memory, over all their entries.
class VectorSource : public ECopySource {
 public:
  std::vector<MemorySeries> series;
  int organisation = 0;
  int withDates = 1;
  long start = 1;  // the first entry written
  std::vector<long> leftOut;  // entries the sample excludes

  long CopyCount() override {
    next_ = 0;
    return long(series.size());
  }
  LOGICAL NextSeries(COPYINFO* info, DATAVARIABLE* variable) override {
    if (next_ >= series.size()) return FALSE;
    const MemorySeries& s = series[next_++];
    *info = COPYINFO();
    *variable = DATAVARIABLE();
    info->dates = s.dates;
    info->firstEntry = 1;
    info->lastEntry = long(s.values.size());
    info->hasData = TRUE;
    CopyField(info->name, sizeof info->name, s.name.c_str());
    CopyField(variable->name, sizeof variable->name, s.name.c_str());
    info->data = s.values.data();
    info->outputStart = start;
    info->outputEnd = long(s.values.size());
    variable->commentCount = int16_t(s.comments.size());
    for (size_t k = 0; k < s.comments.size() && k < 2; ++k)
      CopyField(variable->comments[k], kCommentLength + 1, s.comments[k].c_str());
    return TRUE;
  }
  double DatumAcquire(long entry, COPYINFO* info) override {
    info->value = info->data[entry - 1];
    return info->value;
  }
  LOGICAL SMPLInclude(long entry) override {
    return std::find(leftOut.begin(), leftOut.end(), entry) == leftOut.end();
  }
  LOGICAL OutputOrg(SDATAINFO* layout) override {
    layout->organisation = organisation;
    layout->withDates = int16_t(withDates);
    return TRUE;
  }

 private:
  size_t next_ = 0;
};

constexpr ACCESSCODE kWriteNew = kAccessWrite | kAccessCreate;

inline bool IsBinaryType(int code) { return code == 101 || code == 142; }

// Writes the source's series to a new file with the writer of the code.
inline void WriteFile(const std::string& path, int code, ECopySource& source,
                      void (*setup)(EBaseCopy&) = nullptr) {
  UNIT unit("DATAOUT");
  const ACCESSCODE binary = IsBinaryType(code) ? ACCESSCODE(kAccessBinary) : ACCESSCODE(0);
  if (!unit.ResourceOpen("out", path.c_str(), kWriteNew | binary, code)) throw 1803;
  std::unique_ptr<EBaseCopy> writer = RequireWriter(code);
  writer->unit = &unit;
  if (setup != nullptr) setup(*writer);
  writer->Process(&source);
  unit.UnitClose();
}

// Reads a file into the target with the reader of the code; setup adjusts the reader.
template <typename Setup>
void ReadFile(const std::string& path, int code, EDataTarget& target, Setup setup) {
  UNIT unit("DATAIN");
  const ACCESSCODE binary = IsBinaryType(code) ? ACCESSCODE(kAccessBinary) : ACCESSCODE(0);
  if (!unit.ResourceOpen("in", path.c_str(), binary, code)) throw 1803;
  std::unique_ptr<EBaseRead> reader = RequireReader(code);
  reader->SetUnit(&unit);
  setup(*reader);
  reader->Process(&target);
  unit.UnitClose();
}

inline void ReadFile(const std::string& path, int code, EDataTarget& target) {
  ReadFile(path, code, target, [](EBaseRead&) {});
}

}  // namespace zota::testing
