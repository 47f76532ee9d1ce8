// PRJ: projects the last regression onto data. For each entry it forms the index of the
// saved regressors and coefficients (shifted by a limit and scaled) and writes the index,
// its standard error, x'Vx and the chosen distribution's values into series; it leaves the
// regressors' sample means in %MEANV and, on request, the values at one regressor vector.
// The last regression is read through a reloaded copy and never changed.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/limited_dependent/index_distributions.h"
#include "estimators/work_arrays.h"
#include "instructions/limited/censored_instructions.h"
#include "instructions/limited/limited_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "reports/regression_info.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

double* LaggedData(SERIES* s, int64_t lag) {
  if (s == nullptr || s->computed) return nullptr;
  if (s->data == nullptr || s->elementType != 2) return nullptr;
  return reinterpret_cast<double*>(s->data) - lag;
}

// A moving-average term: the last regression's residual at t - lag from the residual series,
// 0 before the saved range; an entry with no residual there (past its end) is skipped.
double* MovingAverageData(const VARLAG& term, RANGE& range, const RANGEINFO& saved) {
  const SERIES* res = resSeries;
  if (res == nullptr) error(msg::kNoSeriesTable);
  const double* d = res->elementType == 2 ? reinterpret_cast<const double*>(res->data) : nullptr;
  double* v = TempDoubles(long(range.end - range.start + 1)) - range.start;
  for (int64_t t = range.start; t <= range.end; ++t) {
    const int64_t i = t - term.lag;
    if (i < saved.start) {
      v[t] = 0;
      continue;
    }
    const bool have = d != nullptr && i <= saved.end && i >= res->definedStart &&
                      i <= res->definedEnd && !IsMissing(d[i]);
    v[t] = have ? d[i] : missing;
    if (have) continue;
    if (range.smpl == nullptr) SampleMaskCreate(range);
    range.smpl[t] = 0;
  }
  return v;
}

bool IsMovingAverage(const VARLAG& term) {
  return term.series != nullptr && term.series->number == kSeriesMovingAverage;
}

// x' M x over the first n values, M packed lower by rows.
double QuadraticForm(const double* m, const double* x, long n) {
  double q = 0;
  for (long i = 0; i < n; ++i) {
    const double* row = m + i * (i + 1) / 2;
    double s = 0;
    for (long j = 0; j < i; ++j) s += row[j] * x[j];
    q += x[i] * (2 * s + row[i] * x[i]);
  }
  return q;
}

}  // namespace

void PRJInstruction() {
  if (!REGRESSIONINFO::HaveSaved || !(REGRESSIONINFO::Saved.KindFlags & kRegIndexModel))
    error(msg::kNoRegression);
  REGRESSIONINFO r;
  r.Reload();
  const long n = long(r.NReg);

  // The projected list: the regressor table, or the expanded form an equation-based
  // estimator saved. Arrays below have room for both lengths.
  const VARLAG* table = r.Table;
  const double* saved = r.Coefficients;
  long L = n;
  if (!(r.KindFlags & kRegLeastSquares) && r.ExpandedCount > 0 && r.ExpandedTable != nullptr) {
    table = r.ExpandedTable;
    saved = r.ExpandedCoefficients;
    L = long(r.ExpandedCount);
  }
  const long width = std::max(L, n);
  double* b = TempDoubles(width);
  std::fill(b, b + width, 0.0);
  std::copy(saved, saved + L, b);
  if (OptionGiven(kPrjOptCoe)) {
    const double* coe = VectorOfLength(OptionObject<MATRIX>(kPrjOptCoe), L);
    std::copy(coe, coe + L, b);
  }
  const bool wantResiduals = OptionGiven(kPrjOptRes);
  if (wantResiduals && !(r.KindFlags & kRegResidualsRecomputable))
    error(msg::kNotAllowedWith, "PRJ(RESIDS option)",
          "the preceding type of zezorotion instruction");

  // The range.
  const ParamEntries entries = ParamRange(2);
  RANGE range(entries.start, entries.end);
  if (range.start == kEntryNotGiven)
    range.start = HaveGlobalSMPL ? GlobalSMPL.start : r.Range.start;
  if (range.end == kEntryNotGiven) range.end = HaveGlobalSMPL ? GlobalSMPL.end : r.Range.end;
  range.SMPLSetFromFRML(OptionObject<int64_t>(kPrjOptSmp));
  double** data = static_cast<double**>(
      EMemoryManager::AllocTemp(uint64_t(std::max(L, 1L)), sizeof(double*)));
  for (long i = 0; i < L; ++i) {
    if (IsMovingAverage(table[i])) {
      data[i] = MovingAverageData(table[i], range, r.Range);
    } else {
      range.SMPLRefineFromSeriesLag(table[i].series, long(table[i].lag));
      data[i] = LaggedData(table[i].series, table[i].lag);
    }
  }
  // Only one limit applies: LOW, else UPP, else TRU.
  enum { kNoLimit, kLower, kUpper, kTruncation } limit = kNoLimit;
  double* limitData = nullptr;
  const int slots[3] = {kPrjOptLow, kPrjOptUpp, kPrjOptTru};
  for (int i = 0; i < 3 && limitData == nullptr; ++i) {
    if (!OptionGiven(slots[i])) continue;
    limitData = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(slots[i]), kSmplNoScreen);
    if (limitData != nullptr) limit = i == 0 ? kLower : i == 1 ? kUpper : kTruncation;
  }
  range.Validate();

  const double sca = OptionReal(kPrjOptSca, 1);
  const double c = OptionGiven(kPrjOptSca) && sca != 0 && !IsMissing(sca) ? 1 / sca : 1;
  const bool top = OptionInteger(kPrjOptTop) == 1;
  double m = c;
  if (limit == kUpper || ((limit == kTruncation || limit == kNoLimit) && top)) m = -c;
  const int distribution = OptionGiven(kPrjOptDis) ? int(OptionInteger(kPrjOptDis)) : kIndexNormal;

  double* index = SeriesForWriting(ParamSeries(1), range);
  double* stdErr = SeriesForWriting(OptionObject<SERIES>(kPrjOptStd), range);
  double* den = SeriesForWriting(OptionObject<SERIES>(kPrjOptDen), range);
  double* cdf = SeriesForWriting(OptionObject<SERIES>(kPrjOptCdf), range);
  double* mil = SeriesForWriting(OptionObject<SERIES>(kPrjOptMil), range);
  double* dmi = SeriesForWriting(OptionObject<SERIES>(kPrjOptDmi), range);
  double* wei = SeriesForWriting(OptionObject<SERIES>(kPrjOptWei), range);
  double* xvx = SeriesForWriting(OptionObject<SERIES>(kPrjOptXvx), range);
  double* res = SeriesForWriting(OptionObject<SERIES>(kPrjOptRes), range);
  const double* y = nullptr;
  if (wantResiduals) {
    if (r.Dependent == nullptr) error(msg::kSeriesDoesNotExist);
    SERIES::ExtendRange(r.Dependent, range, "Using");
    y = LaggedData(r.Dependent, 0);
    if (y == nullptr) error(msg::kSeriesDoesNotExist);
  }
  const bool wantStats = den || cdf || mil || dmi || wei;

  const double V = r.StatisticType == 1 ? r.SEESQ : 1;
  const double s2 = r.SEESQ;
  const double* M = r.CrossProducts;
  EXTRACTFUNC extract = LinearExtractorOver(range);
  extract.count = L;
  extract.data = data;

  double* x = TempDoubles(width);
  double* sums = TempDoubles(width);
  std::fill(x, x + width, 0.0);
  std::fill(sums, sums + width, 0.0);
  int64_t used = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t) || !ExtractEntry(extract, long(t), x)) continue;
    for (long i = 0; i < L; ++i) sums[i] += x[i];
    ++used;
    double xb = 0;
    for (long i = 0; i < L; ++i) xb += x[i] * b[i];
    const double a = limitData != nullptr ? limitData[t] : 0;
    const double z = IsMissing(a) ? missing : m * (xb - a);
    if (index) index[t] = z;
    if (res) res[t] = IsMissing(z) || IsMissing(y[t]) ? missing : m * y[t] - z;
    if (stdErr || xvx) {
      const double q = QuadraticForm(M, x, n);
      if (stdErr) stdErr[t] = std::sqrt(V * q + s2);
      if (xvx) xvx[t] = q;
    }
    if (wantStats) {
      ZSTATS s;
      IndexDistributionStats(distribution, z, &s);
      if (den) den[t] = s.density;
      if (cdf) cdf[t] = s.cdf;
      if (mil) mil[t] = s.mills;
      if (dmi) dmi[t] = s.dmills;
      if (wei) wei[t] = s.weight;
    }
  }
  if (used > 0)
    for (long i = 0; i < width; ++i) sums[i] /= double(used);
  SetResultMatrixCopy("%MEANV", n, 1, sums, n);

  const bool atVector = OptionGiven(kPrjOptXve);
  if (atVector || OptionInteger(kPrjOptAtm) == 1) {
    double* point = sums;
    if (atVector) {
      point = VectorOfLength(OptionObject<MATRIX>(kPrjOptXve), n);
      for (long i = 0; i < n; ++i)
        if (IsMissing(point[i])) point[i] = sums[i];
    }
    double xb = 0;
    for (long i = 0; i < n; ++i) xb += point[i] * b[i];
    const double fit = c * xb;
    ZSTATS s;
    IndexDistributionStats(distribution, fit, &s);
    SetResultNumber("%PRJFIT", fit);
    SetResultNumber("%PRJSTDERR", std::sqrt(V * QuadraticForm(M, point, n) + s2));
    SetResultNumber("%PRJDENSITY", s.density);
    SetResultNumber("%PRJCDF", s.cdf);
  }
}

}  // namespace zota
