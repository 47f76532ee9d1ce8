/*
 * Turns session snapshots into what the workspace lists display and open. FromSnapshot copies a
 * series and trims its missing ends; the resulting dataFirst..dataLast range then drives the list
 * entry, the covariance matrix and the data view, with kNoEntry marking a series that holds no
 * value. The covariance matrix uses the entries all series share, while the data view spans every
 * entry that some series covers. The symbol functions work separately, on a sorted copy of the
 * variable table. Nothing here keeps state between calls.
 */
#include "gui/shell/lists/workspace_lists.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "base/types.h"
#include "language/tables/token_codes.h"
#include "language/types/type_table.h"
#include "reports/covariance_report.h"
#include "reports/spread_report.h"

namespace zota {

// values[0] belongs to entry first, so values must hold last - first + 1 numbers; with first 5,
// entry 7 is values[2].
double WorkspaceSeries::At(int64_t t) const {
  return t >= first && t <= last ? values[size_t(t - first)] : missing;
}

WorkspaceSeries FromSnapshot(const SeriesSnapshot& snapshot) {
  WorkspaceSeries s;
  s.name = snapshot.name;
  s.first = snapshot.first;
  s.last = snapshot.last;
  s.values = snapshot.values;
  s.calendar = snapshot.calendar;
  int64_t a = s.first, b = s.last;
  while (a <= b && IsMissing(s.At(a))) ++a;
  while (b >= a && IsMissing(s.At(b))) --b;
  // Only the ends are trimmed. Entries 1..5 holding NA, 2, NA, 4, NA give 2..4, which Observations
  // counts as 3 although entry 3 is missing. If nothing is left, both ends stay kNoEntry.
  if (a <= b) {
    s.dataFirst = a;
    s.dataLast = b;
  }
  return s;
}

DATALISTELEMENT ListEntry(const WorkspaceSeries& series) {
  DATALISTELEMENT e;
  e.SetName(series.name.c_str());
  e.count = series.Observations();
  e.dates = series.calendar;
  if (series.dataFirst == kNoEntry) return e;
  if (series.calendar.IsUndatedLike()) {
    // Undated entries keep the workspace's numbers, as PRINT shows them.
    e.dates.ResetDateInfo(int32_t(series.dataFirst));
  } else {
    DATEINFO::DateBaseSetRelative(int32_t(series.dataFirst), &series.calendar, &e.dates);
  }
  return e;
}

// A positive number skips that entry and a negative one extends the skip from the number before
// it: {3, -5, 8, 0} leaves out 3, 4, 5 and 8. A leading negative skips everything up to its entry,
// as runFirst starts at INT64_MIN.
bool SampleSkips(const std::vector<long>& list, int64_t t) {
  int64_t runFirst = INT64_MIN;
  for (long v : list) {
    if (v == 0) break;
    if (v > 0) {
      if (t == v) return true;
      runFirst = v;
      continue;
    }
    // LONG_MIN stands for a run with no end.
    const int64_t last = v == LONG_MIN ? INT64_MAX : -int64_t(v);
    if (t > runFirst && t <= last) return true;
  }
  return false;
}

std::unique_ptr<SPREADREPORT> CovarianceTable(const std::vector<const WorkspaceSeries*>& series,
                                              std::vector<double>* packed,
                                              const std::vector<long>* sample) {
  const size_t n = series.size();
  if (n == 0) return nullptr;
  // The entries where every series is defined and holds a value.
  int64_t a = series[0]->dataFirst, b = series[0]->dataLast;
  for (const WorkspaceSeries* s : series) {
    if (s->dataFirst == kNoEntry) return nullptr;
    // Narrows to the overlap of all ranges. Series that do not overlap end with a > b, so used
    // stays empty and the result is null.
    a = std::max(a, s->dataFirst);
    b = std::min(b, s->dataLast);
  }
  std::vector<int64_t> used;
  for (int64_t t = a; t <= b; ++t) {
    bool all = sample == nullptr || !SampleSkips(*sample, t);
    for (const WorkspaceSeries* s : series) all = all && !IsMissing(s->At(t));
    if (all) used.push_back(t);
  }
  if (used.empty()) return nullptr;
  // Packed lower triangle: element (i, j) with j <= i sits at i(i+1)/2 + j, so three series need 6
  // slots and (2, 1) is slot 4.
  std::vector<double> means(n, 0.0), lower(n * (n + 1) / 2, 0.0);
  const double count = double(used.size());
  for (size_t i = 0; i < n; ++i) {
    for (int64_t t : used) means[i] += series[i]->At(t);
    means[i] /= count;
  }
  for (size_t i = 0, k = 0; i < n; ++i) {
    for (size_t j = 0; j <= i; ++j, ++k) {
      double sum = 0;
      for (int64_t t : used) sum += (series[i]->At(t) - means[i]) * (series[j]->At(t) - means[j]);
      lower[k] = sum / count;
    }
  }
  std::vector<REGLABEL> labels(n);
  for (size_t i = 0; i < n; ++i) std::snprintf(labels[i], sizeof labels[i], "%s", series[i]->name.c_str());
  std::unique_ptr<SPREADREPORT> table(SPREADREPORT::Create(kPermanent, TRUE));
  table->SetTitle("Covariance\\Correlation Matrix");
  ReportInsertVCV(table.get(), labels.data(), lower.data(), long(n), nullptr, kVCVCorrelations);
  for (long c = 0; c < table->ColumnCount(); ++c) table->ColumnAutowidth(c);
  // Moved only after the report has been filled from lower. On the null returns above, packed is
  // left untouched.
  if (packed != nullptr) *packed = std::move(lower);
  return table;
}

std::unique_ptr<SPREADREPORT> DataViewTable(const std::vector<const WorkspaceSeries*>& series) {
  if (series.empty()) return nullptr;
  int64_t a = series[0]->dataFirst, b = series[0]->dataLast;
  for (const WorkspaceSeries* s : series) {
    if (s->dataFirst == kNoEntry) return nullptr;
    // Widens to the union, unlike the covariance overlap. With first values at 5 and 3, a is 3 and
    // the first series starts in row 2; cells outside a series' own range are not written.
    a = std::min(a, s->dataFirst);
    b = std::max(b, s->dataLast);
  }
  std::unique_ptr<SPREADREPORT> table(SPREADREPORT::Create(kPermanent, TRUE));
  table->SetTitle("Data View");
  table->SetBorder(0, 10, '0', "Entry", 8);
  for (size_t k = 0; k < series.size(); ++k) {
    const WorkspaceSeries& s = *series[k];
    table->SetBorder(long(k + 1), 13, 'O', s.name.c_str(), 8);
    for (int64_t t = s.dataFirst; t <= s.dataLast; ++t)
      table->ReplaceCell(SPRDCELL::Real(long(t - a), long(k + 1), s.At(t), kModRight));
  }
  char text[kDateTextSize + 2];
  for (int64_t t = a; t <= b; ++t)
    table->ReplaceCell(SPRDCELL::Text(long(t - a), 0, series[0]->calendar.dateField(long(t), text, TRUE), kModLeft));
  table->hasColumnHeaders = 1;
  return table;
}

std::vector<SymbolSnapshotEntry> SortedSymbols(SymbolTableSnapshot symbols) {
  // The parameter is the function's own copy, so sorting leaves the caller's table in its order.
  std::sort(symbols.begin(), symbols.end(),
            [](const SymbolSnapshotEntry& x, const SymbolSnapshotEntry& y) { return x.name < y.name; });
  return symbols;
}

std::string SymbolCell(const SymbolSnapshotEntry& entry, int column) {
  if (column == 0) return entry.name;
  if (column == 1) {
    if (entry.kind == kSymbolUserFunction) return "User Function";
    if (entry.kind == kSymbolBuiltin) return "FUNCTION";
    if (entry.kind == kSymbolProcedure) return "PROCEDURE";
    return entry.typeText;
  }
  if (column != 2 || entry.kind != kSymbolVariable) return "";
  // Zeroed because a variable of another type matches no branch below and must return an empty
  // text.
  char text[64] = {};
  if (entry.typeKind >= kKindVector && entry.typeKind <= kKindMatrix) {
    std::snprintf(text, sizeof text, "%ld x %ld", long(entry.rows), long(entry.columns));
  } else if (entry.type == kTypeReal) {
    if (IsMissing(entry.value)) return "NA";  // as the program prints it, not the C library's "-nan"
    std::snprintf(text, sizeof text, "%lg", entry.value);
  } else if (entry.type == kTypeInteger) {
    std::snprintf(text, sizeof text, "%ld", long(entry.value));
  }
  return text;
}

bool OpensMatrixWindow(const SymbolSnapshotEntry& entry) {
  // A matrix without dimensions has no cells to show, so both sizes must be positive.
  return IsRealMatrix(entry.kind, entry.type) && entry.rows > 0 && entry.columns > 0;
}

}  // namespace zota
