// The entry-wise complex instructions: functions of one series, resampling and folding,
// constants, and the four operations on two series. Entries go in ascending order, each
// read before it is written, so a target that is also a source is updated in place.
#include <algorithm>

#include "base/messages.h"
#include "base/types.h"
#include "estimators/spectral/complex_ops.h"
#include "estimators/spectral/spectral_kernels.h"
#include "instructions/timeseries/frequency_handlers.h"
#include "instructions/timeseries/frequency_setup.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/complex_workspace.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

template <typename F>
void OneInput(F function) {
  UNITRANSFORM u;
  StdUniTransformSetup(u);
  const int64_t n = u.source.Count();
  for (int64_t l = 0; l < n; ++l) {
    u.targetData[u.target.start + l] = function(u.sourceData[u.source.start + l]);
  }
}

template <typename F>
void TwoInputs(F function) {
  BITRANSFORM b;
  BiTransformSetup(b);
  const int64_t n = b.range.Count();
  for (int64_t l = 0; l < n; ++l) b.targetAt[l] = function(b.firstAt[l], b.secondAt[l]);
}

// CSAMPLE and FOLD: m + 1 target entries from t0 out of the source range cut by step.
struct Resampling {
  RANGE range;
  int64_t m = -1;
  int64_t t0 = 0;
  COMPLEX* target = nullptr;  // at t0
  COMPLEX* source = nullptr;  // by entry
  SERIES* series = nullptr;
};

Resampling ResampleSetup(int64_t step) {
  Resampling r;
  r.range = ComplexSourceRange(&r.series);
  r.m = (r.range.end - r.range.start) / step;
  r.t0 = ParamGiven(5) ? ParamInteger(5, r.range.start) : r.range.start;
  SERIES* target = ParamSeries(4) != nullptr ? ParamSeries(4) : r.series;
  CSeriesWriting(target, r.t0, r.t0 + r.m);
  r.source = CSeriesUsing(r.series, r.range.start, r.range.end);
  if (r.m >= 0) r.target = reinterpret_cast<COMPLEX*>(target->Data()) + r.t0;
  return r;
}

void Constant(double value) {
  SERIES* target = ParamSeries(1);
  if (target == nullptr) error(msg::kSeriesDoesNotExist);
  const int64_t first = ParamInteger(2, 1);
  const int64_t last = ParamInteger(3, CSeriesDefaultEnd());
  COMPLEX* x = CSeriesWriting(target, first, last);
  if (last >= first) std::fill(x + first, x + last + 1, COMPLEX{value, 0.0});
}

}  // namespace

void CAccumulateInstruction() {
  UNITRANSFORM u;
  StdUniTransformSetup(u);
  const int64_t n = u.source.Count();
  COMPLEX sum{0.0, 0.0};
  COMPLEX* out = u.targetData + u.target.start;
  for (int64_t l = 0; l < n; ++l) {
    const COMPLEX x = u.sourceData[u.source.start + l];
    sum = {sum.re + x.re, sum.im + x.im};
    out[l] = sum;
  }
  if (n < 1 || OptionInteger(kCaccumulateOptSta) == 0) return;
  for (int64_t l = 0; l < n; ++l) out[l] = ComplexDivide(out[l], sum);
}

void CExpInstruction() { OneInput([](COMPLEX x) { return ComplexExp(x); }); }
void CLnInstruction() { OneInput([](COMPLEX x) { return ComplexLog(x, precision); }); }
void CMveInstruction() { OneInput([](COMPLEX x) { return x; }); }
void CSqrtInstruction() { OneInput([](COMPLEX x) { return ComplexSqrt(x, precision); }); }
void ConjgInstruction() { OneInput([](COMPLEX x) { return COMPLEX{x.re, -x.im}; }); }

void CScaleInstruction() {
  const double scale = OptionReal(kCscaleOptSca, 1.0);
  OneInput([scale](COMPLEX x) { return COMPLEX{x.re * scale, x.im * scale}; });
}

void CSampleInstruction() {
  const int64_t k = std::max<int64_t>(OptionInteger(kCsampleOptInt), 1);
  const Resampling r = ResampleSetup(k);
  if (r.m < 0) return;
  SampleEvery(r.source + r.range.start, long(r.m), long(k), r.target);
}

void FoldInstruction() {
  const int64_t f = std::max<int64_t>(OptionInteger(kFoldOptFac), 1);
  const Resampling r = ResampleSetup(f);
  if (r.m < 0) return;
  // The last section may run past the range; entries past the source's storage read 0.
  const int64_t available = r.series->storageEnd - r.range.start + 1;
  const int64_t count = (r.m + 1) * f;
  // The sections are read into a copy first: the target may overlap them.
  auto* copy = reinterpret_cast<COMPLEX*>(ScratchValues(2 * count));
  const int64_t copied = std::min(available, count);
  std::copy(r.source + r.range.start, r.source + r.range.start + copied, copy);
  FoldSections(copy, long(copied), long(r.m), long(f), r.target);
}

void CUnitInstruction() { Constant(1.0); }
void CZerosInstruction() { Constant(0.0); }

void CAddInstruction() {
  TwoInputs([](COMPLEX a, COMPLEX b) { return COMPLEX{a.re + b.re, a.im + b.im}; });
}
void CSubInstruction() {
  TwoInputs([](COMPLEX a, COMPLEX b) { return COMPLEX{a.re - b.re, a.im - b.im}; });
}
void CMultInstruction() {
  const double scale = OptionReal(kCmultOptSca, 1.0);
  // The second operand is conjugated: a series times itself is its squared modulus.
  TwoInputs([scale](COMPLEX a, COMPLEX b) {
    return COMPLEX{(a.re * b.re + a.im * b.im) * scale, (a.im * b.re - a.re * b.im) * scale};
  });
}
void CDivideInstruction() { TwoInputs([](COMPLEX a, COMPLEX b) { return ComplexDivide(a, b); }); }

}  // namespace zota
