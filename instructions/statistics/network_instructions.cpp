// NNLEARN gathers the inputs and outputs at the usable entries, scales them to 0..1 with
// the ranges kept in the memory vector, and trains from the vector's network when it fits
// (else afresh); NNTEST runs a kept network over new inputs or measures its fit.
#include "instructions/statistics/network_instructions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/fmt.h"
#include "base/messages.h"
#include "estimators/network/neural_network.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_table.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "reports/regression_info.h"

namespace zota {

namespace {

constexpr double kDefaultCriterion = 1e-5;

// The value of a (series, lag) pair at entry t; the constant is 1.
double PairValue(const VARLAG& v, int64_t t) {
  if (v.series == nullptr || v.series->computed) return 1;
  const void* p = v.series->Reference(long(t - v.lag));
  return p != nullptr ? *static_cast<const double*>(p) : missing;
}

std::vector<VARLAG> CardPairs() {
  int64_t n = 0;
  VARLAG* table = RegressorCardTable(0, &n);
  return std::vector<VARLAG>(table, table + n);
}

// The range from the start/end parameters, narrowed and masked to where every pair has
// a value.
RANGE NetworkRange(const std::vector<VARLAG>& a, const std::vector<VARLAG>& b, int smplSlot) {
  const ParamEntries entries = ParamRange(1);
  RANGE range(entries.start, entries.end);
  range.open = 1;
  RefineRangeOver(range, a, false);
  RefineRangeOver(range, b, false);
  if (!range.IsEmpty() && range.start != kEntryNotGiven && range.end != kEntryNotGiven &&
      range.end >= range.start) {
    range.SMPLSetFromFRML(OptionObject<int64_t>(smplSlot));
    RefineRangeOver(range, a, true);
    RefineRangeOver(range, b, true);
  }
  range.Validate();
  return range;
}

// The columns of the pairs at the usable entries, one after another.
std::vector<double> Columns(const std::vector<VARLAG>& pairs, const RANGE& range, long nObs) {
  std::vector<double> x(pairs.size() * size_t(nObs));
  for (size_t j = 0; j < pairs.size(); ++j) {
    long row = 0;
    for (int64_t t = range.start; t <= range.end; ++t)
      if (range.InSample(t)) x[j * size_t(nObs) + size_t(row++)] = PairValue(pairs[j], t);
  }
  return x;
}

long UsableCount(const RANGE& range) {
  long n = 0;
  for (int64_t t = range.start; t <= range.end; ++t) n += range.InSample(t);
  return n;
}

double Clamped(int slot, double fallback) {
  const double v = OptionReal(slot, fallback);
  return v >= 0 && v <= 1 ? v : fallback;
}

// The training settings of the options.
void ReadTrainingSettings(BPNINFO& b) {
  b.direct = OptionInteger(kNnlearnOptDir) != 0 ? TRUE : FALSE;
  b.method = int32_t(OptionInteger(kNnlearnOptMet));
  b.kappa = OptionReal(kNnlearnOptKap, 0.1);
  b.phi = OptionReal(kNnlearnOptPhi, 0.5);
  b.theta = Clamped(kNnlearnOptThe, 0.7);
  b.mu = Clamped(kNnlearnOptMu, 0);
  b.squash = int32_t(OptionInteger(kNnlearnOptSqu));
  b.mode = int32_t(OptionInteger(kNnlearnOptMod));
}

// SAVE: the old contents are kept only for a network of this layout; the training checks
// the rest (flags and length) before it trusts them.
MATRIX* LoadSavedMemory(const BPNINFO& b, std::vector<double>& memory, int64_t length) {
  MATRIX* saved = OptionObject<MATRIX>(kNnlearnOptSav);
  if (saved == nullptr) return nullptr;
  MATRIX::Check(saved);
  const auto* old = static_cast<const double*>(saved->data);
  const int64_t have = old != nullptr ? saved->Size() : 0;
  const bool fits = OptionInteger(kNnlearnOptRes) == 0 && have >= 4 && !IsMissing(old[0]) &&
                    old[0] == kNetworkMarker && old[1] == double(b.nInputs) &&
                    old[2] == double(b.nHidden) && old[3] == double(b.nOutputs);
  if (fits) std::copy(old, old + std::min(have, length), memory.begin());
  saved->Write(long(length), 1);
  return saved;
}

void ColumnExtremes(const double* column, long nObs, double* lo, double* hi) {
  *lo = nObs > 0 ? *std::min_element(column, column + nObs) : 0;
  *hi = nObs > 0 ? *std::max_element(column, column + nObs) : 0;
}

// A column to 0..1 over lo..hi, the pair kept in the memory vector.
void ScaleColumn(double* column, long nObs, double lo, double hi, double* pair) {
  pair[0] = lo, pair[1] = hi;
  const double span = hi == lo ? 1 : hi - lo;
  for (long t = 0; t < nObs; ++t) column[t] = (column[t] - lo) / span;
}

// Scales every column; the outputs' range may be widened by YMIN, YMAX and PAD. Returns
// the smallest positive variance of a scaled output, the reference for RSQUARED.
double ScaleColumns(const BPNINFO& b, std::vector<double>& x, std::vector<double>& y, long nObs,
                    double* pairs) {
  for (int64_t j = 0; j < b.nInputs; ++j) {
    double lo, hi;
    ColumnExtremes(&x[size_t(j * nObs)], nObs, &lo, &hi);
    ScaleColumn(&x[size_t(j * nObs)], nObs, lo, hi, pairs + 2 * j);
  }
  const double pad = OptionReal(kNnlearnOptPad, 0);
  double referenceVariance = 0;
  for (int64_t l = 0; l < b.nOutputs; ++l) {
    double* column = &y[size_t(l * nObs)];
    double lo, hi;
    ColumnExtremes(column, nObs, &lo, &hi);
    if (OptionGiven(kNnlearnOptYmi)) lo = std::min(lo, OptionReal(kNnlearnOptYmi, lo));
    if (OptionGiven(kNnlearnOptYma)) hi = std::max(hi, OptionReal(kNnlearnOptYma, hi));
    if (pad > 0 && pad < 1) {
      const double widen = (hi - lo) * pad / (2 * (1 - pad));
      lo -= widen, hi += widen;
    }
    ScaleColumn(column, nObs, lo, hi, pairs + 2 * b.nInputs + 2 * l);
    double mean = 0, ss = 0;
    for (long t = 0; t < nObs; ++t) mean += column[t];
    mean /= double(std::max(nObs, 1L));
    for (long t = 0; t < nObs; ++t) ss += (column[t] - mean) * (column[t] - mean);
    const double v = ss / double(std::max(nObs, 1L));
    if (v > 0 && (referenceVariance == 0 || v < referenceVariance)) referenceVariance = v;
  }
  return referenceVariance;
}

// CVCRIT, or RSQUARED turned into a mean squared error, or the default.
double TrainingCriterion(double referenceVariance) {
  double criterion = kDefaultCriterion;
  if (OptionGiven(kNnlearnOptCvc)) {
    criterion = OptionReal(kNnlearnOptCvc, kDefaultCriterion);
  } else if (OptionGiven(kNnlearnOptRsq)) {
    const double rsq = OptionReal(kNnlearnOptRsq, 0);
    if (rsq > 0 && rsq < 1) criterion = (1 - rsq) * referenceVariance;
  }
  return criterion;
}

void PrintTraining(const BPNINFO& b, int64_t iterations, double referenceVariance) {
  const char* title = OptionText(kNnlearnOptTit);
  fmtOutput("\n%s\n", title != nullptr ? title : "Neural Network");
  if (!b.converged) {
    // Without ITERS the training stops at its own cap, which is what the line reports.
    fmtOutput("Convergence not achieved in %ld epochs\n", long(iterations > 0 ? iterations : b.epochLimit));
  } else {
    fmtOutput("The weights converged after %ld epochs\n", long(b.epochs));
  }
  fmtOutput("Mean Squared Error = %le, RSquared = %10.6lf\n", b.bestMse, 1 - b.bestMse / referenceVariance);
  fmtOutput("\n\n");
}

}  // namespace

void NNLearnInstruction() {
  BPNINFO b;
  ReadTrainingSettings(b);
  const std::vector<VARLAG> in = CardPairs();
  const std::vector<VARLAG> out = CardPairs();
  RANGE range = NetworkRange(in, out, kNnlearnOptSmp);
  const long nObs = UsableCount(range);
  b.nInputs = int64_t(in.size());
  b.nOutputs = int64_t(out.size());
  const int64_t hidden = OptionInteger(kNnlearnOptHid);
  b.nHidden = hidden < 0 ? b.nInputs : hidden;
  b.nObs = nObs;
  std::vector<double> x = Columns(in, range, nObs), y = Columns(out, range, nObs);

  b.CountWeights();
  const int64_t length = b.MemoryLength();
  std::vector<double> memory(static_cast<size_t>(length), 0.0);
  MATRIX* saved = LoadSavedMemory(b, memory, length);
  double* pairs = memory.data() + kNetworkHeader + b.nWeights;
  const double referenceVariance = ScaleColumns(b, x, y, nObs, pairs);
  const double criterion = TrainingCriterion(referenceVariance);
  b.inputs = x.data();
  b.targets = y.data();
  b.memory = memory.data();
  b.memoryLength = length;
  b.refMeanSq = referenceVariance;
  const int64_t iterations = OptionInteger(kNnlearnOptIte);
  b.sink = &ListingSink;
  b.Learn(iterations, OptionInteger(kNnlearnOptTra) != 0 ? TRUE : FALSE, criterion);
  if (OptionInteger(kNnlearnOptPri) != 0) PrintTraining(b, iterations, referenceVariance);
  if (saved != nullptr) std::memcpy(saved->data, memory.data(), size_t(length) * sizeof(double));
  SetReserved("%NOBS", double(nObs));
  SetReserved("%SIGMASQ", b.bestMse);
}

void NNTestInstruction() {
  const std::vector<VARLAG> in = CardPairs();
  RANGE range = NetworkRange(in, {}, kNntestOptSmp);
  const long nObs = UsableCount(range);
  if (!ParamGiven(3)) ArgumentMissing("NNTEST", "Memory Vector");
  MATRIX* saved = MATRIX::Check(ParamObject<MATRIX>(3));
  if (saved->data == nullptr) error(msg::kArrayNotDimensioned, saved->name);
  auto* memory = static_cast<double*>(saved->data);
  const int64_t length = saved->Size();
  if (length < kNetworkHeader || !std::isfinite(memory[3]) || memory[3] < 0 || memory[3] > 1e6)
    error(msg::kNetworkMismatch);
  const long nOut = long(memory[3]);
  // The output card names series, new ones too: they receive the outputs.
  long named = 0;
  auto** series = reinterpret_cast<SERIES**>(SuppCardList(argtype::kSeriesRealNew, nOut, &named, FALSE));
  std::vector<VARLAG> out;
  for (long l = 0; l < named; ++l) out.push_back(VARLAG{series[l], 0});
  if (long(out.size()) != nOut) error(msg::kNetworkMismatch);

  std::vector<double> x = Columns(in, range, nObs);
  const bool validate = OptionInteger(kNntestOptVal) != 0;
  std::vector<double> y(static_cast<size_t>(nOut) * size_t(nObs), missing);
  if (validate) {
    for (const VARLAG& v : out)
      if (v.series != nullptr && !v.series->computed) SERIES::ExtendRange(v.series, range, "Using");
    y = Columns(out, range, nObs);
  }
  BPNINFO b;
  b.memory = memory;
  b.memoryLength = length;
  const double mse = b.Test(nObs, long(in.size()), nOut, x.data(), y.data(), validate ? TRUE : FALSE);
  if (validate) {
    SetReserved("%FUNCVAL", mse);
    return;
  }
  for (long l = 0; l < nOut; ++l) {
    SERIES* target = out[size_t(l)].series;
    if (target == nullptr || target->computed) continue;
    double* d = PrepareWriting(target, range.start, range.end);
    long row = 0;
    for (int64_t t = range.start; t <= range.end; ++t)
      d[t] = range.InSample(t) ? y[size_t(l) * size_t(nObs) + size_t(row++)] : missing;
  }
}

}  // namespace zota
