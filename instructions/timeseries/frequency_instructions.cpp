// FREQUENCY, FFT, IFT and CCLEAR, and the family table of the frequency-domain and filter
// instructions.
#include <algorithm>

#include "base/types.h"
#include "estimators/spectral/spectral_kernels.h"
#include "instructions/instruction_registry.h"
#include "instructions/timeseries/frequency_handlers.h"
#include "instructions/timeseries/frequency_setup.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/instruction_table.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/complex_workspace.h"
#include "language/workspace/series.h"
#include "numerics/timeseries/fft.h"

namespace zota {

namespace {

// The transform of the range into the target: forward X(k) = sum x(t) e^(-2 pi i kt/n),
// inverse (1/n) sum X(k) e^(+2 pi i kt/n). The input is copied first, so the target may be
// the source.
void FFTInstructions(bool forward) {
  UNITRANSFORM u;
  StdUniTransformSetup(u);
  const long n = long(u.source.Count());
  // Ordinates past the range would land outside the target range that was checked.
  const long width = std::min<long>(long(OptionInteger(forward ? kFftOptWid : kIftOptWid)), n);
  if (n < 1) return;
  const COMPLEX* source = u.sourceData + u.source.start;
  COMPLEX* out = u.targetData + u.target.start;
  // Real input (a periodogram's) takes the real transform: half the work for an even
  // length, half the outputs for an odd one. Below 2^16 it gains little (nothing at 10^4)
  // and the values stay as they were to the last bit.
  constexpr long kRealHalfFrom = 1 << 16;
  const bool real = forward && width == 0 && n >= kRealHalfFrom &&
                    std::all_of(source, source + n, [](const COMPLEX& x) { return x.im == 0; });
  // An odd length reads the values where they are, a target overlapping them included.
  if (real && RealTransformReadsOnly(n)) {
    RealPartsTransform(source, out, n);
    return;
  }
  double* re = ScratchValues(2 * int64_t(n));
  double* im = re + n;
  const double scale = forward ? 1.0 : 1.0 / double(n);
  const double sign = forward ? 1.0 : -1.0;
  for (long t = 0; t < n; ++t) {
    const COMPLEX x = u.sourceData[u.source.start + t];
    re[t] = x.re * scale;
    im[t] = sign * x.im * scale;
  }
  if (width > 0) {
    PartialTransform(re, im, n, width, out);
    return;
  }
  if (real) {
    RealForwardTransform(re, im, out, n);
    return;
  }
  cmplft(re, im, out, n);
  if (!forward) {
    for (long k = 0; k < n; ++k) out[k].im = -out[k].im;
  }
}

}  // namespace

void FrequencyInstruction() {
  FrequencyWorkspaceCreate(ParamInteger(1, 0), ParamInteger(2, 0));
}

void FftInstruction() { FFTInstructions(true); }
void IftInstruction() { FFTInstructions(false); }

void CClearInstruction() {
  SERIES** list = nullptr;
  const long count = ParamSeriesList(kTypeSeriesComplex, &list);
  for (long i = 0; i < count; ++i) {
    SERIES* s = list[i];
    if (s == nullptr) continue;
    const bool stored = s->Data() != nullptr;
    const int64_t start = stored ? s->storageStart : 1;
    const int64_t end = stored ? s->storageEnd : CSeriesDefaultEnd();
    COMPLEX* x = CSeriesWriting(s, start, end);
    if (end >= start) std::fill(x + start, x + end + 1, COMPLEX{0.0, 0.0});
    s->definedStart = s->definedEnd = 0;
  }
}

InstructionFamily FrequencyInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrFrequency, FrequencyInstruction},
      {kInstrFft, FftInstruction},
      {kInstrIft, IftInstruction},
      {kInstrCclear, CClearInstruction},
      {kInstrCaccumulate, CAccumulateInstruction},
      {kInstrCexp, CExpInstruction},
      {kInstrCln, CLnInstruction},
      {kInstrCmve, CMveInstruction},
      {kInstrCsqrt, CSqrtInstruction},
      {kInstrConjg, ConjgInstruction},
      {kInstrCscale, CScaleInstruction},
      {kInstrCsample, CSampleInstruction},
      {kInstrFold, FoldInstruction},
      {kInstrCunit, CUnitInstruction},
      {kInstrCzeros, CZerosInstruction},
      {kInstrCadd, CAddInstruction},
      {kInstrCsub, CSubInstruction},
      {kInstrCmult, CMultInstruction},
      {kInstrCdivide, CDivideInstruction},
      {kInstrWindow, WindowInstruction},
      {kInstrTaper, TaperInstruction},
      {kInstrCmask, CMaskInstruction},
      {kInstrTrfunc, TrFuncInstruction},
      {kInstrRtoc, RtoCInstruction},
      {kInstrCtor, CtoRInstruction},
      {kInstrPolar, PolarInstruction},
      {kInstrCxtr, CXtrInstruction},
      {kInstrCprint, CPrintInstruction},
      {kInstrFilter, FilterInstruction},
      {kInstrFmatrix, FMatrixInstruction},
  };
  return rows;
}

}  // namespace zota
