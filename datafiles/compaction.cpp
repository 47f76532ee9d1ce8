// Compaction and expansion between calendars. The subperiods of a period are found with
// the calendar's own entry-to-entry conversion, so every pair of calendars it relates
// (per-year, weekly, daily, intraday) is handled the same way.
#include "datafiles/compaction.h"

#include <cmath>

#include "base/types.h"

namespace zota {

double ObservationsPerYear(const DATEINFO& dates) {
  if (dates.HasMap() || dates.periods < 1) return 0;
  double perYear = 0;
  switch (dates.dateClass) {
    case kCalendarPerYear: perYear = dates.periods; break;
    case kCalendarPerWeek: perYear = dates.periods * 52.0; break;
    case kCalendarDaysPer: perYear = 364.0 / dates.periods; break;
    default: return 0;
  }
  if (dates.panelForm == kPanelIntraday && dates.block > 0) perYear *= dates.block;
  return perYear;
}

int DatesExpandOrCompact(const DATEINFO& from, const DATEINFO& to) {
  const double a = ObservationsPerYear(from), b = ObservationsPerYear(to);
  if (a == 0 || b == 0) return -1;
  if (a > b) return kNeedsCompaction;
  if (a < b) return kNeedsExpansion;
  return kSameFrequency;
}

namespace {

// One target period from source entries s1..s2 (1-based) of values[0..count).
double CompactPeriod(const double* values, int64_t count, int64_t s1, int64_t s2, int method,
                     long select) {
  auto at = [&](int64_t s) { return s >= 1 && s <= count ? values[s - 1] : missing; };
  if (s1 > s2) return missing;
  switch (method) {
    case kCompactFirst: return at(s1);
    case kCompactLast: return at(s2);
    case kCompactSelect: return select >= 1 && s1 + select - 1 <= s2 ? at(s1 + select - 1) : missing;
    default: break;
  }
  if (s1 < 1 || s2 > count) return missing;  // partly covered
  double sum = 0, logSum = 0, best = values[s1 - 1];
  for (int64_t s = s1; s <= s2; ++s) {
    const double x = values[s - 1];
    if (IsMissing(x)) return missing;
    sum += x;
    if (method == kCompactGeometric) {
      if (x <= 0) return missing;
      logSum += std::log(x);
    }
    if (method == kCompactMaximum && x > best) best = x;
    if (method == kCompactMinimum && x < best) best = x;
  }
  const double n = double(s2 - s1 + 1);
  switch (method) {
    case kCompactGeometric: return std::exp(logSum / n);
    case kCompactSum: return sum;
    case kCompactMaximum:
    case kCompactMinimum: return best;
    default: return sum / n;
  }
}

void Compact(const double* values, int64_t count, const DATEINFO& from, const DATEINFO& to,
             int method, long select, MappedSeries& out) {
  // Start at the period holding the first source entry, partial or not, and end at the
  // period holding the last one.
  // A partly covered period lies next to the covered ones; the steps are bounded all the
  // same, as the calendars come from files.
  int64_t first = DATEINFO::EntryToEntry(1, &from, &to, TRUE);
  for (int step = 0; step < 4 && DATEINFO::EntryToEntry(int32_t(first - 1), &to, &from, FALSE) >= 1; ++step)
    --first;
  int64_t last = DATEINFO::EntryToEntry(int32_t(count), &from, &to, FALSE);
  for (int step = 0; step < 4 && DATEINFO::EntryToEntry(int32_t(last + 1), &to, &from, TRUE) <= count; ++step)
    ++last;
  out.first = first;
  out.values.clear();
  for (int64_t t = first; t <= last; ++t) {
    const int64_t s1 = DATEINFO::EntryToEntry(int32_t(t), &to, &from, TRUE);
    const int64_t s2 = DATEINFO::EntryToEntry(int32_t(t), &to, &from, FALSE);
    out.values.push_back(CompactPeriod(values, count, s1, s2, method, select));
  }
}

void Expand(const double* values, int64_t count, const DATEINFO& from, const DATEINFO& to,
            MappedSeries& out) {
  out.first = DATEINFO::EntryToEntry(1, &from, &to, TRUE);
  out.values.clear();
  for (int64_t s = 1; s <= count; ++s) {
    const int64_t u1 = DATEINFO::EntryToEntry(int32_t(s), &from, &to, TRUE);
    const int64_t u2 = DATEINFO::EntryToEntry(int32_t(s), &from, &to, FALSE);
    for (int64_t u = u1; u <= u2; ++u) {
      const int64_t k = u - out.first;
      if (k < 0) continue;
      if (k >= int64_t(out.values.size())) out.values.resize(size_t(k + 1), missing);
      out.values[size_t(k)] = values[s - 1];
    }
  }
}

}  // namespace

void MapSeries(const double* values, int64_t count, const DATEINFO& from, const DATEINFO& to,
               int method, long select, int64_t startEntry, MappedSeries& out) {
  const int code = count > 0 ? DatesExpandOrCompact(from, to) : -1;
  if (code == kNeedsCompaction) {
    Compact(values, count, from, to, method == kCompactNone ? kCompactAverage : method, select, out);
  } else if (code == kNeedsExpansion) {
    Expand(values, count, from, to, out);
  } else {
    out.first = code == kSameFrequency ? DATEINFO::EntryToEntry(1, &from, &to, TRUE) : startEntry;
    out.values.assign(values, values + count);
  }
}

}  // namespace zota
