// WINDOW (periodic smoothing of a spectrum), TAPER, CMASK (zero bands at the seasonal
// frequencies) and TRFUNC (the response of an equation's lag polynomial).
#include <algorithm>
#include <cmath>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "base/types.h"
#include "estimators/spectral/spectral_kernels.h"
#include "instructions/timeseries/frequency_handlers.h"
#include "instructions/timeseries/frequency_setup.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/complex_workspace.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

// Each handler reads its parameters and options, gets the target's storage ready and passes plain
// arrays to the spectral kernels. Smoothing and tapering may write over their own source, so both
// compare the two address ranges and read from a scratch copy when a write could reach an entry
// still to be read. The mask is built from parameters alone and the transfer function from an
// equation's coefficients. Series pointers are addressed by entry number, so the start entry is
// added before a kernel that counts from 0 gets them.
constexpr double kPi = 3.14159265358979323846;

COMPLEX* ScratchComplex(int64_t count) {
  // A COMPLEX is taken as two adjacent doubles, so the request is doubled; a count of 0 or less
  // still asks for one element.
  return reinterpret_cast<COMPLEX*>(ScratchValues(2 * std::max<int64_t>(count, 1)));
}

// The weights of WINDOW (2m + 1 of them, through m), from FOR's vector or the shape.
double* WindowWeightsFromOptions(long n, long* m) {
  MATRIX* given = OptionObject<MATRIX>(kWindowOptFor);
  const bool widthGiven = OptionInteger(kWindowOptWid) != 0;
  long w = long(OptionInteger(kWindowOptWid));
  if (given == nullptr) {
    // The default width grows with the square root of the number of entries: n = 256 gives 12,
    // which the rounding below makes 13, so m = 6.
    if (!widthGiven) w = long(0.75 * std::sqrt(double(n)));
    if (w < 0 || w > n) error(msg::kValueOutOfRange, "Option WIDTH", double(w), 1.0, double(n));
    // An odd width leaves a centre weight with m neighbours on each side.
    w |= 1;
    *m = (w - 1) / 2;
    double* weights = ScratchValues(2 * *m + 1);
    // Indexed by the TYPE value: 0 and 1 both mean flat, and the clamp keeps other values inside
    // the table.
    static const WindowShape kShapes[] = {WindowShape::kFlat, WindowShape::kFlat,
                                          WindowShape::kTent, WindowShape::kQuadratic,
                                          WindowShape::kTriangle};
    WindowWeights(kShapes[std::clamp<int64_t>(OptionInteger(kWindowOptTyp), 0, 4)], *m, weights);
    return weights;
  }
  long length = 0;
  // FOR holds half the window: v[0] is the centre weight and v[m] the outermost.
  const auto* v = static_cast<const double*>(MATRIX::Check(given)->Use(&length, nullptr));
  if (widthGiven) {
    // h equals m + 1 for odd and even widths alike: 7 needs 4 values with m = 3, and 6 needs 3
    // values with m = 2. A row or a column will do.
    const long h = (w + 1) / 2;
    if (!((given->rows == h && given->columns == 1) || (given->rows == 1 && given->columns == h))) {
      error(msg::kWrongDimensions, long(h), 1L, long(given->rows), long(given->columns));
    }
    *m = (w - 1) / 2;
  } else {
    *m = length - 1;
  }
  double* weights = ScratchValues(2 * *m + 1);
  // Mirrors the half about the centre: 0.4, 0.2, 0.1 becomes 0.1, 0.2, 0.4, 0.2, 0.1. The weights
  // are used as given, without rescaling to a sum of 1.
  for (long k = -*m; k <= *m; ++k) weights[k + *m] = v[std::labs(k)];
  return weights;
}

// The first or last stored entry with a part other than 0 (NaN counts), scanning from one
// end: TAPER's default range skips the zero padding around the data.
int64_t FirstNonZero(const SERIES* s, bool up) {
  const auto* x = reinterpret_cast<const COMPLEX*>(s->Data());
  // Without data the two scans return 1 and 0, which together make an empty range.
  if (x == nullptr) return up ? 1 : 0;
  const int64_t step = up ? 1 : -1;
  for (int64_t e = up ? s->storageStart : s->storageEnd; e >= s->storageStart && e <= s->storageEnd; e += step) {
    if (!(x[e].re == 0.0) || !(x[e].im == 0.0)) return e;
  }
  // When all entries are zero the result lies just past the end the scan was heading for, so the
  // upward result exceeds the downward one.
  return up ? s->storageEnd + 1 : s->storageStart - 1;
}

}  // namespace

// Smooths the source into the target, and sets %EDF and %EBW from the weights before it looks for
// an empty range.
void WindowInstruction() {
  UNITRANSFORM u;
  StdUniTransformSetup(u);
  const long n = long(u.source.Count());
  long m = 0;
  const double* weights = WindowWeightsFromOptions(n, &m);
  const double edf = WindowEDF(weights, 2 * m + 1);
  SetReserved("%EDF", edf);
  SetReserved("%EBW", edf * kPi / double(n));
  const COMPLEX* mask = nullptr;
  if (SERIES* maskSeries = OptionObject<SERIES>(kWindowOptMas); maskSeries != nullptr && maskSeries != SeriesNotGiven()) {
    // Moved to the source's start so that mask[0] belongs to the same entry as x[0]; without a
    // MASK series the pointer stays null.
    mask = CSeriesUsing(maskSeries, u.source.start, u.source.end) + u.source.start;
  }
  if (n < 1) return;
  // Each entry reads its neighbours: a target overlapping the source reads from a copy.
  const COMPLEX* x = u.sourceData + u.source.start;
  COMPLEX* out = u.targetData + u.target.start;
  // True when the two blocks of n entries share any address, as they do by default, since the
  // target is then the source itself.
  if (out < x + n && x < out + n) {
    COMPLEX* copy = ScratchComplex(n);
    std::copy(x, x + n, copy);
    x = copy;
  }
  WindowSmooth(x, n, weights, m, mask, out);
}

// Scales both ends of a range down by a ramp; the new start moves the result, not the entries that
// are read.
void TaperInstruction() {
  SERIES* source = ParamSeries(1);
  if (source == nullptr) error(msg::kSeriesDoesNotExist);
  const int64_t first = ParamGiven(2) ? ParamInteger(2, 1) : FirstNonZero(source, true);
  const int64_t last = ParamGiven(3) ? ParamInteger(3, 0) : FirstNonZero(source, false);
  SERIES* target = ParamSeries(4) != nullptr ? ParamSeries(4) : source;
  // A shift rather than a position: first = 1 with a new start of 11 gives 10, so entries 1 to 100
  // land in 11 to 110.
  const int64_t offset = ParamGiven(5) ? ParamInteger(5, first) - first : 0;
  // The target is prepared before the source pointer is taken, because the two may be one series
  // whose storage this call can change.
  CSeriesWriting(target, first + offset, last + offset);
  const COMPLEX* x = CSeriesUsing(source, first, last);
  const long n = long(last - first + 1);
  long w = long(OptionInteger(kTaperOptAff));
  // The small addition keeps a product such as 24.9999999 from being cut to 24; n = 100 with the
  // default fraction gives 25.
  if (w == 0) w = long(OptionReal(kTaperOptFra, 0.25) * double(n) + 1e-5);
  if (w < 0) error(msg::kValueOutOfRange, "Taper Width", double(w), 0.0, double(n / 2));
  // At most half the entries, so the ramps at the two ends cannot overlap.
  w = std::min(w, n / 2);
  const TaperShape shape = OptionInteger(kTaperOptTyp) == 2 ? TaperShape::kCosine : TaperShape::kTrapezoid;
  const double kappa = TaperKappa(shape, n > 0 ? double(w) / double(n) : 0.0);
  double squares = 0;
  if (n > 0) {
    double* ramp = ScratchValues(w);
    TaperRamp(shape, w, ramp);
    // Entries go in ascending order, each read before it is written: only a target that
    // starts inside the source, past its first entry, would overwrite entries still unread.
    const COMPLEX* in = x + first;
    COMPLEX* out = reinterpret_cast<COMPLEX*>(target->Data()) + first + offset;
    if (in < out && out < in + n) {
      COMPLEX* copy = ScratchComplex(n);
      std::copy(in, in + n, copy);
      in = copy;
    }
    squares = TaperApply(in, n, ramp, w, out);
  }
  SetReserved("%KAPPA", kappa);
  SetReserved("%SCALETAP", squares);
}

// Starts from a mask of ones and lets the kernel mark the bands around multiples of the seasonal
// spacing.
void CMaskInstruction() {
  SERIES* target = ParamSeries(1);
  if (target == nullptr) error(msg::kSeriesDoesNotExist);
  const int64_t first = ParamInteger(2, 1);
  const int64_t last = ParamInteger(3, CSeriesDefaultEnd());
  COMPLEX* mask = CSeriesWriting(target, first, last);
  if (last >= first) std::fill(mask + first, mask + last + 1, COMPLEX{1.0, 0.0});
  int64_t spacing = ParamInteger(4, -1);
  // A negative spacing stands for one not given: a default end of 288 with 12 periods a year gives
  // 24.
  if (spacing < 0) spacing = BaseDate().periods > 0 ? CSeriesDefaultEnd() / BaseDate().periods : 0;
  // A spacing of 0 has no seasonal frequencies to mark.
  if (spacing < 1) ArgumentOutOfRange("spacing", double(spacing), ">0");
  int64_t width = ParamInteger(5, -1);
  if (width < 0) width = spacing / 6;
  // Forced odd so that a band has a middle entry; spacing 24 gives 4, then 5.
  width |= 1;
  const int64_t centre = ParamInteger(6, 1);
  // Only a centre beyond the band width, in a mask that starts at entry 1, narrows the scan at
  // both ends. With width 5, centre 13 and last 288 the scan runs from 6 to 283; the default
  // centre of 1 never narrows it.
  const bool trim = width < centre && centre > 1 && first == 1;
  const int64_t scanStart = trim ? width + 1 : first;
  const int64_t scanEnd = last - (trim ? width : 0);
  MaskSeasonalBands(mask, long(scanStart), long(scanEnd), long(spacing), long(width), long(centre));
}

void TrFuncInstruction() {
  SERIES* target = ParamSeries(1);
  if (target == nullptr) error(msg::kSeriesDoesNotExist);
  const int64_t first = ParamInteger(2, 1);
  const int64_t last = ParamInteger(3, CSeriesDefaultEnd());
  const long n = long(last - first + 1);
  COMPLEX* out = CSeriesWriting(target, first, last);
  EQUATION* equation = OptionObject<EQUATION>(kTrfuncOptEqu);
  if (equation == nullptr) error(msg::kRequires, "TRFUNC", "EQUATION");
  equation->UseCheck(true);
  const double* c = equation->Coefficients();
  SERIES* on = nullptr;
  bool moving = false;
  // The first pass finds the one series the polynomial applies to and whether there are moving
  // average terms; the arrays can only be filled once that is known.
  for (int64_t i = 0; i < equation->count; ++i) {
    SERIES* s = equation->regressors[i].series;
    if (s == nullptr || s->number == 0) continue;  // the Constant
    if (s == movingAverage || s->number == kSeriesMovingAverage) {
      moving = true;
      continue;
    }
    if (on != nullptr && s != on) error(msg::kFilterEquationOneSeries);
    on = s;
  }
  // Comes after the equation checks, so a bad equation is reported even for an empty range.
  if (n < 1) return;
  double* a = ScratchValues(3 * int64_t(n));
  double* b = a + n;
  double* work = b + n;
  // Clears a and b together, as they are adjacent; lags the equation doesn't have must count as
  // zero.
  std::fill(a, a + 2 * n, 0.0);
  // An equation in its own lags is read as 1 minus its lag terms: a coefficient of 0.9 on lag 1
  // gives a[0] = 1, a[1] = -0.9. On another series the coefficients are used with their own signs
  // and no leading 1.
  const bool autoregressive = on == nullptr || on == equation->dependent;
  if (autoregressive) a[0] = 1;
  b[0] = 1;
  for (int64_t i = 0; i < equation->count; ++i) {
    SERIES* s = equation->regressors[i].series;
    if (s == nullptr || s->number == 0) continue;
    const int64_t lag = equation->regressors[i].lag;
    // A lag of n or more has no place among n frequencies.
    if (lag >= n || lag <= -n) error(msg::kValueOutOfRange, "Lag", double(lag), double(1 - n), double(n - 1));
    // Leads wrap to the end of the array, which is the same thing for a transform of period n:
    // with n = 128, lag -2 goes to 126.
    const int64_t at = lag < 0 ? lag + n : lag;
    if (s == movingAverage || s->number == kSeriesMovingAverage) {
      b[at] = c[i];
    } else {
      a[at] = autoregressive ? -c[i] : c[i];
    }
  }
  // Without moving average terms the second polynomial and its scratch space are passed as null.
  LagPolynomialResponse(a, moving ? b : nullptr, work, moving ? ScratchComplex(n) : nullptr, n, out + first);
}

}  // namespace zota
