// Conversions between two calendars: the entry of one calendar that answers an entry of
// another, how two observations of different calendars lie against each other, and
// moving a range into a common calendar.
#include <algorithm>

#include "base/calendar_internal.h"
#include "base/messages.h"
#include "base/rangeinfo.h"

namespace zota {

namespace {

bool PeriodsNest(const DATEINFO& a, const DATEINFO& b) {
  return a.IsPerYear() && b.IsPerYear() && a.periods > 0 && b.periods > 0 &&
         (a.periods % b.periods == 0 || b.periods % a.periods == 0);
}

int16_t Raised(int16_t year) { return year < 100 ? int16_t(year + 1900) : year; }

// Per-year calendars whose counts nest map period onto period: a start rounds forward to
// the first target period beginning on or after the source period, an end to the last
// sub-period.
int64_t NestedCore(const YMDINFO& date, const DATEINFO& to, int64_t F, bool start) {
  const int64_t T = to.periods;
  const int64_t yearTerm = T * (int64_t(date.year) - to.startYear);
  if (T < F) {
    const int64_t I = F / T;
    return ((start ? I - 1 : 0) + date.period - 1) / I + yearTerm - to.startPeriod + 2;
  }
  const int64_t s = start ? 1 : 0;
  return yearTerm + s - to.startPeriod + (date.period - s) * (T / F) + 1;
}

// Other dated calendars meet through day numbers: a start takes the first target period
// that begins on or after the source period, an end the last that ends on or before it.
int64_t DayCore(const YMDINFO& date, DATEINFO from, DATEINFO to, bool start) {
  from.baseDay = int32_t(DayNumber(from.startYear, from.startPeriod, from.startDay));
  to.baseDay = int32_t(DayNumber(to.startYear, to.startPeriod, to.startDay));
  double first, end;
  from.DateToJulianRange(&date, &first, &end);
  int32_t u = to.JulianToEntry(MapDay(start ? std::ceil(first) : std::floor(end)));
  YMDINFO target;
  to.EntryToDate(u, &target);
  double first2, end2;
  to.DateToJulianRange(&target, &first2, &end2);
  if (start && first > first2) ++u;
  if (!start && end2 > end) --u;
  return u;
}

}  // namespace

int32_t DATEINFO::EntryToEntry(int32_t entry, const DATEINFO* fromPointer,
                               const DATEINFO* toPointer, LOGICAL start) {
  const DATEINFO& from = *fromPointer;
  const DATEINFO& to = *toPointer;
  if ((to.IsUndatedLike() && to.panelForm == kPanelNone) ||
      (from.IsUndatedLike() && from.panelForm == kPanelNone))
    return entry;
  if ((from.panelForm == kPanelIndividuals) != (to.panelForm == kPanelIndividuals))
    error(msg::kCalendarsDiffer);
  long part;
  const int32_t core = from.SplitEntry(entry, &part);
  YMDINFO date;
  from.EntryToDate(core, &date);
  const int64_t sub = to.panelForm == kPanelIntraday ? (start ? 1 : to.block) : part;

  int64_t result = core;
  if (!from.IsUndatedLike() && !to.IsUndatedLike()) {
    DATEINFO f = from, t = to;
    f.startYear = Raised(f.startYear);
    t.startYear = Raised(t.startYear);
    date.year = Raised(date.year);
    if (PeriodsNest(f, t)) result = NestedCore(date, t, f.periods, start);
    else result = DayCore(date, f, t, start);
  }
  if (to.panelForm == kPanelIntraday) result = sub + (result - 1) * to.block;
  else if (to.panelForm == kPanelIndividuals) result += (sub - 1) * to.block;
  return int32_t(result);
}

namespace {

// The span of a per-year observation in units of the finer calendar's periods.
void NestedSpan(const YMDINFO& date, const DATEINFO& own, int64_t finest, double* first,
                double* end) {
  const int64_t y = RaiseTwoDigitYear(date.year);
  if (own.periods == finest) {
    *first = double(finest * y + date.period);
    *end = *first + 1;
    return;
  }
  const int64_t r = finest / own.periods;
  *first = double(finest * y + r * (date.period - 1) + 1);
  *end = double(finest * y + r * date.period + 1);
}

double CompareNumbers(int64_t a, int64_t b) { return a < b ? 2.0 : a > b ? -2.0 : 1.0; }

// 2.0 before, -2.0 after, 0.0 not comparable; 1.0 (go on comparing dates) otherwise.
double ComparePanels(int32_t leftEntry, const DATEINFO& left, int32_t rightEntry,
                     const DATEINFO& right) {
  const bool leftPanel = left.panelForm == kPanelIndividuals;
  const bool rightPanel = right.panelForm == kPanelIndividuals;
  if (leftPanel && rightPanel)
    return leftEntry == rightEntry ? 1.0 : CompareNumbers(leftEntry, rightEntry);
  if ((leftPanel && right.panelForm == kPanelIntraday) ||
      (rightPanel && left.panelForm == kPanelIntraday))
    return 0.0;
  if (leftPanel && leftEntry > 1) return -2.0;
  if (rightPanel && rightEntry > 1) return 2.0;
  return 1.0;
}

}  // namespace

double DATEINFO::DateCompare(int32_t leftEntry, const YMDINFO* leftDatePointer,
                             const DATEINFO* leftPointer, int32_t rightEntry,
                             const YMDINFO* rightDatePointer, const DATEINFO* rightPointer) {
  const YMDINFO& leftDate = *leftDatePointer;
  const YMDINFO& rightDate = *rightDatePointer;
  const DATEINFO& left = *leftPointer;
  const DATEINFO& right = *rightPointer;
  const double panels = ComparePanels(leftEntry, left, rightEntry, right);
  if (panels != 1.0) return panels;
  const bool leftUndated = left.IsUndatedLike(), rightUndated = right.IsUndatedLike();
  if (leftUndated || rightUndated) {
    const int64_t a = leftUndated ? leftDate.dayNumber : left.DateToEntry(leftDate);
    const int64_t b = rightUndated ? rightDate.dayNumber : right.DateToEntry(rightDate);
    return CompareNumbers(a, b);
  }
  double leftFirst, leftEnd, rightFirst, rightEnd;
  if (PeriodsNest(left, right)) {
    const int64_t finest = std::max(left.periods, right.periods);
    NestedSpan(leftDate, left, finest, &leftFirst, &leftEnd);
    NestedSpan(rightDate, right, finest, &rightFirst, &rightEnd);
  } else {
    left.DateToJulianRange(&leftDate, &leftFirst, &leftEnd);
    right.DateToJulianRange(&rightDate, &rightFirst, &rightEnd);
  }
  if (leftEnd <= rightFirst) return 2.0;
  if (rightEnd <= leftFirst) return -2.0;
  const double share = std::fabs(std::min(leftEnd, rightEnd) - std::max(leftFirst, rightFirst)) /
                       (rightEnd - rightFirst);
  if (right.panelForm != kPanelIntraday || share != 1.0) return share;
  if (left.panelForm != kPanelIntraday) return 1.0;
  // Both intraday on the same day: compare the positions within the day.
  const double H = double(rightEntry - 1) / right.block, K = double(rightEntry) / right.block;
  const double J = double(leftEntry - 1) / left.block, I = double(leftEntry) / left.block;
  if (H >= I) return 2.0;
  if (J >= K) return -2.0;
  return std::fabs(std::min(I, K) - std::max(J, H)) / (K - H);
}

static bool SameFrame(const DATEINFO& a, const DATEINFO& b) {
  if (a.dateClass != b.dateClass || a.panelForm != b.panelForm) return false;
  if (a.panelForm != kPanelNone && a.block != b.block) return false;
  return a.IsUndatedLike() || a.periods == b.periods;
}

LOGICAL DATEINFO::DateCommonFrame(long k, DATEINFO* common, const DATEINFO* dates,
                                  RANGEINFO* range) {
  if (k == 0) {
    *common = *dates;
    return TRUE;
  }
  if (!SameFrame(*common, *dates)) error(msg::kCalendarsDiffer);
  int64_t moved = EntryToEntry(int32_t(range->start), dates, common, TRUE);
  // EntryToEntry starts an intraday range at the first sub-entry of its date; the same
  // date here includes the sub-entry, or the whole range would slide within its days.
  if (dates->panelForm == kPanelIntraday) {
    long subEntry;
    dates->SplitEntry(long(range->start), &subEntry);
    moved += subEntry - 1;
  }
  const int64_t shift = moved - range->start;
  range->start += shift;
  range->end += shift;
  return TRUE;
}

}  // namespace zota
