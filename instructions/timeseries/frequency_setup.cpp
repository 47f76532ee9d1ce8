/*
 * Resolves the entry ranges and data pointers for operations on one or two complex series. Omitted
 * range ends come from the source's defined range, the target range is a shifted copy, and
 * pointers are taken last because preparing a series may move its storage. UNITRANSFORM pointers
 * are indexed by entry number, whereas BITRANSFORM pointers already stand at the first entry.
 */
#include "instructions/timeseries/frequency_setup.h"

#include "base/messages.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/complex_workspace.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

// Fills the ends not given from the series' defined range and records which were filled.
RANGE DefaultedRange(SERIES* source, long first) {
  const ParamEntries given = ParamRange(first);
  RANGE range(given.start, given.end);
  // The flags let BiTransformSetup narrow only the ends that the user left open.
  range.startDefaulted = given.start == kEntryNotGiven;
  range.endDefaulted = given.end == kEntryNotGiven;
  if (range.startDefaulted) range.start = source->definedStart;
  if (range.endDefaulted) range.end = source->definedEnd;
  return range;
}

RANGE Shifted(const RANGE& range, long newStartSlot) {
  // Range 1 to 100 with a new start of 11 gives offset 10 and target 11 to 110. Without that
  // parameter the target entries equal the source's.
  const int64_t offset = ParamGiven(newStartSlot) ? ParamInteger(newStartSlot, 0) - range.start : 0;
  RANGE target = range;
  target.start += offset;
  target.end += offset;
  return target;
}

}  // namespace

RANGE ComplexSourceRange(SERIES** source) {
  *source = ParamSeries(1);
  if (*source == nullptr) error(msg::kSeriesDoesNotExist);
  return DefaultedRange(*source, 2);
}

void StdUniTransformSetup(UNITRANSFORM& u) {
  u.sourceSeries = ParamSeries(1);
  if (u.sourceSeries == nullptr) error(msg::kSeriesDoesNotExist);
  u.source = DefaultedRange(u.sourceSeries, 2);
  u.target = Shifted(u.source, 5);
  // With no target series the result overwrites the source.
  u.targetSeries = ParamSeries(4) != nullptr ? ParamSeries(4) : u.sourceSeries;
  CSeriesWriting(u.targetSeries, u.target.start, u.target.end);
  u.sourceData = CSeriesUsing(u.sourceSeries, u.source.start, u.source.end);
  // Checking the source may move its storage, which is the target's when they are one.
  u.targetData = reinterpret_cast<COMPLEX*>(u.targetSeries->Data());
}

void BiTransformSetup(BITRANSFORM& b) {
  SERIES* first = ParamSeries(1);
  if (first == nullptr) error(msg::kSeriesDoesNotExist);
  b.range = DefaultedRange(first, 3);
  SERIES* second = ParamSeries(2);
  if (second == nullptr) error(msg::kSeriesDoesNotExist);
  // Defaulted ends shrink to the overlap: 1 to 100 and 5 to 80 give 5 to 80.
  if (b.range.startDefaulted && second->definedStart > b.range.start) b.range.start = second->definedStart;
  if (b.range.endDefaulted && second->definedEnd < b.range.end) b.range.end = second->definedEnd;
  CSeriesUsing(first, b.range.start, b.range.end);
  CSeriesUsing(second, b.range.start, b.range.end);
  SERIES* targetSeries = ParamSeries(5) != nullptr ? ParamSeries(5) : first;
  // The shift is computed after the narrowing, so a given new start lines up with the final first
  // entry.
  b.target = Shifted(b.range, 6);
  COMPLEX* t = CSeriesWriting(targetSeries, b.target.start, b.target.end);
  // Writing may move a source's storage when the target is a source: positions come last.
  if (b.range.end < b.range.start) return;
  // An empty range has returned above with these positions not set, so callers must check the
  // range before using them.
  b.targetAt = t + b.target.start;
  b.firstAt = reinterpret_cast<COMPLEX*>(first->Data()) + b.range.start;
  b.secondAt = reinterpret_cast<COMPLEX*>(second->Data()) + b.range.start;
}

}  // namespace zota
