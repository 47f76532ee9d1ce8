// What the workspace's series list and variable list show, from the session's snapshots:
// the series with their first and last values, the tables the series list opens (the data
// view and the covariance matrix), and the variable list's rows and cell texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "gui/data_windows/data_directory.h"
#include "language/interpreter/session.h"

namespace zota {

class SPREADREPORT;

constexpr int64_t kNoEntry = -32765;  // an empty range's ends

// One workspace series: values by entry over first..last, its non-missing stretch
// dataFirst..dataLast (kNoEntry both when it holds no value) and the workspace calendar.
struct WorkspaceSeries {
  std::string name;
  int64_t first = 0, last = -1;
  int64_t dataFirst = kNoEntry, dataLast = kNoEntry;
  std::vector<double> values;  // entries first..last
  DATEINFO calendar;
  double At(int64_t t) const;  // missing outside first..last
  int64_t Observations() const { return dataFirst == kNoEntry ? 0 : dataLast - dataFirst + 1; }
};

WorkspaceSeries FromSnapshot(const SeriesSnapshot& snapshot);

// The series list's entry: the name, the calendar started at the first value, the count.
DATALISTELEMENT ListEntry(const WorkspaceSeries& series);

// Whether the workspace sample's list (as SMPL keeps it: runs of skipped entries, 0 ends it)
// leaves entry t out.
bool SampleSkips(const std::vector<long>& list, int64_t t);

// The covariance matrix with correlations above the diagonal, divisor N, over the entries
// where every series has a value and the workspace sample (when given) takes in; null when
// none is left ("No data for calculation"). packed (when given) receives the lower triangle
// by rows.
std::unique_ptr<SPREADREPORT> CovarianceTable(const std::vector<const WorkspaceSeries*>& series,
                                              std::vector<double>* packed = nullptr,
                                              const std::vector<long>* sample = nullptr);
// The values by date, from the smallest first value to the largest last; null when some
// series has no value ("No data to display").
std::unique_ptr<SPREADREPORT> DataViewTable(const std::vector<const WorkspaceSeries*>& series);

// The variable list: the table's entries sorted by name in byte order, and a cell's text
// (column 0 name, 1 type, 2 value).
std::vector<SymbolSnapshotEntry> SortedSymbols(SymbolTableSnapshot symbols);
std::string SymbolCell(const SymbolSnapshotEntry& entry, int column);

// Whether a variable-list row is one that opens a matrix window (a real matrix the session's
// matrix snapshot copies: VECTOR, RECTANGULAR or SYMMETRIC[REAL], dimensioned).
bool OpensMatrixWindow(const SymbolSnapshotEntry& entry);

}  // namespace zota
