// Residual series. A series is cleared before the new residuals go in, so values of an
// earlier, longer regression do not linger outside the new range.
#include "instructions/regression/residual_series.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "language/code/interpreter_state.h"
#include "language/types/type_table.h"
#include "language/workspace/frml.h"
#include "language/workspace/series.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// TRUE when values over the range lie in the series' own storage.
bool ReadsOwnStorage(const SERIES* s, const double* values, const RANGEINFO& range) {
  if (s->Data() == nullptr) return false;
  const auto* d = reinterpret_cast<const double*>(s->Data());
  const auto from = reinterpret_cast<uintptr_t>(values + range.start);
  const auto to = reinterpret_cast<uintptr_t>(values + range.end + 1);
  return from < reinterpret_cast<uintptr_t>(d + s->storageEnd + 1) &&
         to > reinterpret_cast<uintptr_t>(d + s->storageStart);
}

// The common case in one write per entry: the range's values copied, every other entry of
// the storage set missing, storage that grows left unfilled.
void RewriteOnce(SERIES* s, const double* values, const RANGEINFO& range) {
  s->definedStart = s->definedEnd = 0;
  RANGEINFO span;
  span.start = range.start;
  span.end = range.end;
  SERIES::ExtendRangeForRewrite(s, span);
  auto* d = reinterpret_cast<double*>(s->Data());
  std::fill(d + s->storageStart, d + range.start, missing);
  std::memcpy(d + range.start, values + range.start,
              size_t(range.end - range.start + 1) * sizeof(double));
  std::fill(d + range.end + 1, d + s->storageEnd + 1, missing);
  s->definedStart = range.start;
  s->definedEnd = range.end;
}

}  // namespace

void SeriesRewrite(SERIES* s, const double* values, const RANGEINFO& range) {
  // A range the storage cannot take is refused below, after the clearing, as it always was.
  if (s->elementType == kTypeReal && values != nullptr && range.start >= 1 &&
      range.end >= range.start && !ReadsOwnStorage(s, values, range))
    return RewriteOnce(s, values, range);
  s->definedStart = s->definedEnd = 0;
  if (s->elementType == kTypeReal && s->Data() != nullptr) {
    auto* d = reinterpret_cast<double*>(s->Data());
    for (int64_t t = s->storageStart; t <= s->storageEnd; ++t) d[t] = missing;
  }
  RANGEINFO span;
  span.start = range.start;
  span.end = range.end;
  SERIES::ExtendRange(s, span, "Writing");
  if (range.end < range.start) return;
  s->definedStart = range.start;
  s->definedEnd = range.end;
  if (values == nullptr || s->elementType != kTypeReal) return;
  auto* d = reinterpret_cast<double*>(s->Data());
  for (int64_t t = range.start; t <= range.end; ++t) d[t] = values[t];
}

double* RegressionSaveResiduals(const REGRESSIONINFO* reg, SERIES* target, const double* residuals,
                                const RANGEINFO& range) {
  if (residuals != nullptr && resSeries != nullptr) SeriesRewrite(resSeries, residuals, range);
  if (target == nullptr) return nullptr;
  SeriesRewrite(target, residuals, range);
  // An unnamed series carries "No Label(n)": name it after what it holds.
  char head[4] = "   ";
  for (int i = 0; i < 3 && target->name[i] != 0; ++i) head[i] = target->name[i];
  if (std::toupper(static_cast<unsigned char>(head[0])) == 'N' &&
      std::toupper(static_cast<unsigned char>(head[1])) == 'O' && head[2] == ' ') {
    char label[kSeriesNameBytes];
    if (reg != nullptr && reg->Dependent != nullptr) {
      std::snprintf(label, sizeof label, "R_%s", SeriesNameOf(reg->Dependent));
    } else {
      std::snprintf(label, sizeof label, "Residuals");
    }
    std::memcpy(target->name, label, sizeof label);
  }
  return target->elementType == kTypeReal ? reinterpret_cast<double*>(target->Data()) : nullptr;
}

void RegressionSaveCoefficients(const REGRESSIONINFO* reg, SERIES* target) {
  if (target == nullptr || reg->NReg <= 0) return;
  RANGEINFO span;
  span.start = 1;
  span.end = reg->NReg;
  SERIES::ExtendRange(target, span, "Writing");
  if (target->definedStart == 0 || target->definedStart > 1) target->definedStart = 1;
  if (target->definedEnd < reg->NReg) target->definedEnd = reg->NReg;
  auto* d = reinterpret_cast<double*>(target->Data());
  for (int64_t i = 0; i < reg->NReg; ++i) d[i + 1] = reg->Coefficients[i];
}

void RegressionSaveFormula(const REGRESSIONINFO* reg, FRML* f) {
  if (f == nullptr) return;
  f->FromLinear(reg->NReg, reg->Table, reg->Coefficients, nullptr, nullptr);
  f->identity = 0;
  f->dependent = reg->Dependent;
  f->variance = reg->SEESQ;
}

}  // namespace zota
