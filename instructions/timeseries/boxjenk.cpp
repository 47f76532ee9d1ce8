// BOXJENK: a seasonal ARIMA model, with inputs or regressors, by conditional least squares
// (the default) or exact maximum likelihood (MAXL). The handler reads its settings, works
// out the range and the differenced data, hands the model record to the fit, and reports.
#include "instructions/timeseries/boxjenk.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "estimators/arima/outlier_search.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/timeseries/boxjenk_parts.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/statistics/moments.h"
#include "numerics/timeseries/filter.h"

namespace zota {

namespace {

bool HasHole(const RANGE& range) {
  if (range.smpl == nullptr) return false;
  for (int64_t t = range.start; t <= range.end; ++t)
    if (range.smpl[t] == 0) return true;
  return false;
}

// Trims the ends to entries the mask keeps, and drops a mask that keeps them all.
void TrimToMask(RANGE& range) {
  if (range.smpl == nullptr || range.end < range.start) return;
  while (range.start <= range.end && range.smpl[range.start] == 0) ++range.start;
  while (range.end >= range.start && range.smpl[range.end] == 0) --range.end;
  if (range.start > range.end) {
    range.start = range.end = kEntryEmpty;
    range.smpl = nullptr;
    return;
  }
  if (!HasHole(range)) range.smpl = nullptr;
}

int64_t LargestLag(const std::vector<int64_t>& lags) {
  int64_t m = 0;
  for (int64_t l : lags) m = std::max(m, l);
  return m;
}

struct Conditioning {
  int64_t ar = 0, diff = 0;  // entries the AR lags and the differencing take at the start
};

// The estimation range; sets diffInModel when exact ML starts where the data cannot supply
// the differencing lags.
RANGE EstimationRange(SERIES* y, const BJSETTINGS& s, int64_t arSpan, Conditioning* c, bool* diffInModel) {
  const ParamEntries entries{s.start, s.end};
  const int64_t diffSpan = s.d + s.span * s.D;
  c->ar = s.exactML ? 0 : arSpan;
  c->diff = (!s.exactML || entries.start == kEntryNotGiven) ? diffSpan : 0;
  auto build = [&] {
    const long depth = long(c->ar + c->diff);
    RANGE range(entries.start, entries.end);
    range.open = int16_t(range.start == kEntryNotGiven || range.end == kEntryNotGiven);
    range.RefineFromSeriesLag(y, 0);
    range.RefineFromSeriesLag(y, depth);
    range.SMPLSetFromFRML(s.smpl);
    range.SMPLRefineFromSeriesLag(y, 0);
    range.SMPLRefineFromSeriesLag(y, depth);
    for (const BJINPUTCARD& in : s.inputs) {
      if (in.isConstant) continue;
      const long deepest = long(in.shift + LargestLag(in.num) + c->ar + (s.diffInputs ? c->diff : 0));
      range.RefineFromSeriesLag(in.series, long(in.shift));
      range.RefineFromSeriesLag(in.series, deepest);
      range.SMPLRefineFromSeriesLag(in.series, long(in.shift));
      range.SMPLRefineFromSeriesLag(in.series, deepest);
    }
    TrimToMask(range);
    return range;
  };
  RANGE range = build();
  range.Validate();
  if (!s.exactML && HasHole(range)) error(msg::kCannotSkipEntries, "BOXJENK without MAXL");
  *diffInModel = false;
  if (c->diff != diffSpan) {
    if (range.smpl != nullptr) {
      *diffInModel = true;
    } else {
      RANGE probe = range;
      probe.SMPLRefineFromSeriesLag(y, long(diffSpan));
      *diffInModel = probe.smpl != nullptr && HasHole(probe);
      // A given start whose first entries have no data to difference from: those entries
      // are consumed by the differencing as without a start, and neither count nor enter
      // the likelihood (the model would carry them as diffuse states otherwise).
      TrimToMask(probe);
      if (*diffInModel && !HasHole(probe)) {
        c->diff = diffSpan;
        range = build();
        range.Validate();
        *diffInModel = false;
      }
    }
  }
  return range;
}

// Each input's data over the entries its lags reach, differenced like the dependent variable
// when the inputs are (never when the model carries the differencing: they enter as they are).
void AttachInputs(BJINFO& bj, const BJSETTINGS& s, const RANGE& range, const Conditioning& c) {
  const bool difference = s.diffInputs && !bj.diffInModel;
  for (long i = 0; i < bj.nInputs; ++i) {
    const BJINPUTCARD& in = s.inputs[size_t(i)];
    const int64_t first = range.start - in.shift - LargestLag(in.num) - c.ar;
    const int64_t last = range.end - in.shift;
    if (in.isConstant) {
      bj.AttachInput(i, nullptr, first, last);
      continue;
    }
    double* values = LaggedData(in.series, 0);
    double* data = TempDoubles(long(last - first + 1)) - first;
    RANGEINFO over{first, last};
    if (difference) {
      FilterSeries(values, data, over, &bj.diffFilter, &BaseDate());
    } else {
      for (int64_t t = first; t <= last; ++t) data[t] = values[t];
    }
    bj.AttachInput(i, data, first, last);
  }
}

// SV: the innovation variance, evaluated once at the first entry of the range.
double KnownVariance(int64_t* code, int64_t first) {
  if (code == nullptr || !FormulaPrepare(code)) return missing;
  EvalTimeScope keep;
  double value = missing;
  if (FormulaValueAt(code, first, &value) == 0) return missing;
  return value > 0 ? value : missing;
}

// The labels in RegARIMA's report order: the regression terms (inputs, then outliers), then
// the ARMA coefficients.
REGLABEL* RegArimaLabels(const BJINFO& bj, const REGLABEL* layout) {
  const long K = bj.nRegTerms, p = bj.nArma;
  auto* out = static_cast<REGLABEL*>(EMemoryManager::AllocTemp(uint64_t(std::max(K + p, 1L)), sizeof(REGLABEL)));
  std::memcpy(out, layout + p, sizeof(REGLABEL) * size_t(bj.nRegCoeffs));
  for (long k = bj.nRegCoeffs; k < K; ++k) BJOutlierLabel(bj.termList[k], &BaseDate(), out[k]);
  std::memcpy(out + K, layout, sizeof(REGLABEL) * size_t(p));
  return out;
}

}  // namespace

void BoxJenkInstruction() {
  SERIES* y = ParamSeries(1);
  if (y == nullptr) ArgumentMissing("BOXJENK", "series");
  const BJSETTINGS s = ReadBoxJenkSettings();

  std::vector<BJINPUTSHAPE> inputs(s.inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    const BJINPUTCARD& c = s.inputs[i];
    inputs[i] = {c.num.data(), long(c.num.size()), c.den.data(), long(c.den.size()), c.shift};
  }
  BJINFO bj;
  BJSHAPE shape;
  shape.arLags = s.ar.data(), shape.p = long(s.ar.size());
  shape.sarLags = s.sar.data(), shape.P = long(s.sar.size());
  shape.maLags = s.ma.data(), shape.q = long(s.ma.size());
  shape.smaLags = s.sma.data(), shape.Q = long(s.sma.size());
  shape.d = s.d, shape.D = s.D, shape.span = s.span;
  shape.constant = s.constant;
  shape.inputs = inputs.data();
  shape.nInputs = long(inputs.size());
  bj.Layout(shape);
  const long n = bj.nCoeffs;
  ReserveCoefficientSeries(s.coefficients, n);

  bool diffInModel = false;
  Conditioning c;
  RANGE range = EstimationRange(y, s, bj.arSpan, &c, &diffInModel);
  if (s.method != kStageEvaluate) {
    int64_t usable = 0;
    for (int64_t t = range.start; t <= range.end; ++t) usable += range.InSample(t) ? 1 : 0;
    RequireEntries(usable, n);
  }
  bj.range = range;
  bj.diffInModel = s.exactML && diffInModel;
  SERIES::ExtendRange(y, range, "Using");

  // The dependent data: differenced from the conditioning entries on, or y itself when the
  // state-space model carries the differencing.
  const int64_t first = range.start - c.ar;
  bj.depData = TempDoubles(long(range.end - first + 1)) - first;
  double* yValues = LaggedData(y, 0);
  RANGEINFO over{first, range.end};
  if (diffInModel) {
    for (int64_t t = first; t <= range.end; ++t) bj.depData[t] = yValues[t];
  } else {
    FilterSeries(yValues, bj.depData, over, &bj.diffFilter, &BaseDate());
  }
  double moments[2] = {0, 0};
  RANGEINFO sample = range;
  computeMoments(bj.depData, sample, 1, FALSE, moments);
  if (s.demean) {
    for (int64_t t = first; t <= range.end; ++t) bj.depData[t] -= moments[1];
  }
  AttachInputs(bj, s, range, c);
  bj.knownVariance = KnownVariance(s.knownVariance, range.start);
  bj.Prepare(s.exactML, diffInModel);
  if (s.regArima) bj.PrepareRegArima(s.outliers != 1 ? kOutlierRoom : 0);

  auto* labels = static_cast<REGLABEL*>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(REGLABEL)));
  std::vector<double> start(size_t(std::max(n, 1L)));
  BoxJenkStartAndLabels(s, labels, start.data());

  NONLINSETTINGS settings = baseNonlin;
  settings.trace = int16_t(s.trace);
  settings.subiterations = int16_t(s.subiterations);
  if (s.cvcGiven && !IsMissing(s.cvc)) settings.cvcrit = s.cvc;
  BJFIT fit;
  BJOptimiserSetup(bj, fit, settings, start.data());
  if (s.pmethod != 0 && s.piters > 0) BJRunMethod(bj, fit, s.pmethod, s.piters, s.temperature);
  BJRunMethod(bj, fit, s.method, s.iters, s.temperature);
  if (s.outliers != 1) {
    BJOUTLIERSEARCH search;
    search.mode = s.outliers;
    search.print = s.print;
    search.trace = s.trace;
    search.critical = s.criticalGiven && !IsMissing(s.critical) ? s.critical : BJOutlierCritical(long(moments[0]));
    search.calendar = &BaseDate();
    search.method = s.method;
    search.limit = s.iters;
    search.temperature = s.temperature;
    BJOutlierSearch(bj, fit, search);
  }
  const bool gradient = s.method == kStageGaussNewton || s.method == kStageBFGS;
  BJFinish(bj, fit, gradient);
  if (s.regArima) labels = RegArimaLabels(bj, labels);
  BoxJenkResults(bj, fit, s, y, labels, s.demean ? moments[1] : 0.0);
}

}  // namespace zota
