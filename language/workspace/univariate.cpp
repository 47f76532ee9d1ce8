// The residual series of equations and formulas: replacing it by an array over a range or
// by another series' values, every entry outside the new span reading as missing.
#include "language/workspace/univariate.h"

#include <algorithm>
#include <cstring>

#include "base/messages.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// Sets every stored entry of a REAL series to missing.
void MissingThroughout(SERIES* series) {
  if (series->elementType != kTypeReal || series->Data() == nullptr) return;
  double* values = reinterpret_cast<double*>(series->Data());
  std::fill(values + series->storageStart, values + series->storageEnd + 1, missing);
}

// The empty REAL series: no storage (a permanent block is returned now rather than kept
// until the reinitialisation), no range, no flags.
void MakeEmpty(SERIES* series) {
  if (series->block != nullptr) series->KillSubObject(series->block);
  series->block = nullptr;
  series->storageData = nullptr;
  series->Initialize(kTypeReal);
}

}  // namespace

Univariate::Univariate() {
  // The storage base (a virtual base) is built first, so memType is already the object's.
  residuals = SERIES::Create(memType < 0 ? kPermanent : kTemporary);
  residuals->Initialize(kTypeReal);
}

void Univariate::ClearResiduals() {
  residuals->definedStart = 0;
  residuals->definedEnd = 0;
  MissingThroughout(residuals);
}

void Univariate::SetResiduals(const double* values, const RANGEINFO& range) {
  if (values == nullptr) {
    MakeEmpty(residuals);
    return;
  }
  ClearResiduals();
  SERIES::ExtendRange(residuals, range, "Writing");
  residuals->definedStart = range.start;
  residuals->definedEnd = range.end;
  if (range.end < range.start) return;
  double* out = reinterpret_cast<double*>(residuals->Data());
  std::memcpy(out + range.start, values + range.start,
              size_t(range.end - range.start + 1) * sizeof(double));
}

void Univariate::SetResiduals(SERIES* source) {
  // Residuals are REAL: a series of another element type would be read at the wrong
  // stride, outside its storage.
  if (source != nullptr && source->elementType != kTypeReal) OurBad(__FILE__, __LINE__);
  // The span of the source's values, found before anything is cleared, since the source
  // may be the residual series itself.
  int64_t first = 1;
  int64_t last = 0;
  if (source != nullptr && source->Data() != nullptr) {
    const double* values = reinterpret_cast<const double*>(source->Data());
    first = source->storageStart;
    last = source->storageEnd;
    while (last >= first && IsMissing(values[last])) --last;
    while (first <= last && IsMissing(values[first])) ++first;
  }
  if (source == residuals) {
    residuals->definedStart = last >= first ? first : 0;
    residuals->definedEnd = last >= first ? last : 0;
    return;
  }
  ClearResiduals();
  if (last < first) return;
  RANGEINFO span;
  span.start = first;
  span.end = last;
  SERIES::ExtendRange(residuals, span, "Writing");
  residuals->definedStart = first;
  residuals->definedEnd = last;
  double* out = reinterpret_cast<double*>(residuals->Data());
  const double* in = reinterpret_cast<const double*>(source->Data());
  std::memcpy(out + first, in + first, size_t(last - first + 1) * sizeof(double));
}

}  // namespace zota
