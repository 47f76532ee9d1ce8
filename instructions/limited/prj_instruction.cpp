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
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "reports/regression_info.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// As LaggedData, but null (nothing to read) for a series without real data.
double* LaggedDataOrNull(SERIES* s, int64_t lag) {
  if (s == nullptr || s->computed || s->Data() == nullptr || s->elementType != kTypeReal) return nullptr;
  return reinterpret_cast<double*>(s->Data()) - lag;
}

// A moving-average term: the last regression's residual at t - lag from the residual series,
// 0 before the saved range; an entry with no residual there (past its end) is skipped.
double* MovingAverageData(const VARLAG& term, RANGE& range, const RANGEINFO& saved) {
  const SERIES* res = resSeries;
  if (res == nullptr) error(msg::kNoSeriesTable);
  const double* d = res->elementType == 2 ? reinterpret_cast<const double*>(res->Data()) : nullptr;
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

// The series PRJ writes, null where not asked for.
struct PrjOutputs {
  double *index, *stdErr, *den, *cdf, *mil, *dmi, *wei, *xvx, *res;
  bool WantStats() const { return den || cdf || mil || dmi || wei; }
};

// One PRJ: the saved regression's list and coefficients, the range and its data, then the
// entries, then the values at one regressor vector.
struct PrjRun {
  REGRESSIONINFO r;
  long n = 0;
  const VARLAG* table = nullptr;
  long L = 0;  // projected terms: the table or the expanded form
  long width = 0;
  double* b = nullptr;
  bool wantResiduals = false;
  RANGE range;
  double** data = nullptr;
  double* limitData = nullptr;
  double c = 1, m = 1;
  int distribution = kIndexNormal;
  double* sums = nullptr;

  // The projected list: the regressor table, or the expanded form an equation-based
  // estimator saved. Arrays below have room for both lengths.
  void Coefficients() {
    r.Reload();
    n = long(r.NReg);
    table = r.Table;
    const double* saved = r.Coefficients;
    L = n;
    if (!(r.KindFlags & kRegLeastSquares) && r.ExpandedCount > 0 && r.ExpandedTable != nullptr) {
      table = r.ExpandedTable;
      saved = r.ExpandedCoefficients;
      L = long(r.ExpandedCount);
    }
    width = std::max(L, n);
    b = TempDoubles(width);
    std::fill(b, b + width, 0.0);
    std::copy(saved, saved + L, b);
    if (OptionGiven(kPrjOptCoe)) {
      const double* coe = VectorOfLength(OptionObject<MATRIX>(kPrjOptCoe), L);
      std::copy(coe, coe + L, b);
    }
    wantResiduals = OptionGiven(kPrjOptRes);
    if (wantResiduals && !(r.KindFlags & kRegResidualsRecomputable))
      error(msg::kNotAllowedWith, "PRJ(RESIDS option)",
            "the preceding type of zezorotion instruction");
  }

  void Range() {
    const ParamEntries entries = ParamRange(2);
    range = RANGE(entries.start, entries.end);
    if (range.start == kEntryNotGiven)
      range.start = HaveGlobalSMPL ? Held(GlobalSMPL).start : r.Range.start;
    if (range.end == kEntryNotGiven) range.end = HaveGlobalSMPL ? Held(GlobalSMPL).end : r.Range.end;
    range.SMPLSetFromFRML(OptionObject<int64_t>(kPrjOptSmp));
    data = static_cast<double**>(
        EMemoryManager::AllocTemp(uint64_t(std::max(L, 1L)), sizeof(double*)));
    for (long i = 0; i < L; ++i) {
      if (IsMovingAverage(table[i])) {
        data[i] = MovingAverageData(table[i], range, r.Range);
      } else {
        range.SMPLRefineFromSeriesLag(table[i].series, long(table[i].lag));
        data[i] = LaggedDataOrNull(table[i].series, table[i].lag);
      }
    }
  }

  // Only one limit applies: LOW, else UPP, else TRU; it and TOP set the index's sign.
  void Limit() {
    enum { kNoLimit, kLower, kUpper, kTruncation } limit = kNoLimit;
    const int slots[3] = {kPrjOptLow, kPrjOptUpp, kPrjOptTru};
    for (int i = 0; i < 3 && limitData == nullptr; ++i) {
      if (!OptionGiven(slots[i])) continue;
      limitData = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(slots[i]), kSmplNoScreen);
      if (limitData != nullptr) limit = i == 0 ? kLower : i == 1 ? kUpper : kTruncation;
    }
    range.Validate();
    const double sca = OptionReal(kPrjOptSca, 1);
    c = OptionGiven(kPrjOptSca) && sca != 0 && !IsMissing(sca) ? 1 / sca : 1;
    const bool top = OptionInteger(kPrjOptTop) == 1;
    m = c;
    if (limit == kUpper || ((limit == kTruncation || limit == kNoLimit) && top)) m = -c;
    distribution = OptionGiven(kPrjOptDis) ? int(OptionInteger(kPrjOptDis)) : kIndexNormal;
  }

  PrjOutputs Outputs() {
    return {SeriesForWriting(ParamSeries(1), range),
            SeriesForWriting(OptionObject<SERIES>(kPrjOptStd), range),
            SeriesForWriting(OptionObject<SERIES>(kPrjOptDen), range),
            SeriesForWriting(OptionObject<SERIES>(kPrjOptCdf), range),
            SeriesForWriting(OptionObject<SERIES>(kPrjOptMil), range),
            SeriesForWriting(OptionObject<SERIES>(kPrjOptDmi), range),
            SeriesForWriting(OptionObject<SERIES>(kPrjOptWei), range),
            SeriesForWriting(OptionObject<SERIES>(kPrjOptXvx), range),
            SeriesForWriting(OptionObject<SERIES>(kPrjOptRes), range)};
  }

  const double* DependentData() {
    if (!wantResiduals) return nullptr;
    if (r.Dependent == nullptr) error(msg::kSeriesDoesNotExist);
    SERIES::ExtendRange(r.Dependent, range, "Using");
    const double* y = LaggedDataOrNull(r.Dependent, 0);
    if (y == nullptr) error(msg::kSeriesDoesNotExist);
    return y;
  }

  // Every entry of the range: the index and what was asked of it; the regressors' means.
  void Project(const PrjOutputs& out, const double* y) {
    const bool wantStats = out.WantStats();
    const double V = r.StatisticType == 1 ? r.SEESQ : 1;
    const double s2 = r.SEESQ;
    const double* M = r.CrossProducts;
    EXTRACTFUNC extract = LinearExtractorOver(range);
    extract.count = L;
    extract.data = data;
    double* x = TempDoubles(width);
    sums = TempDoubles(width);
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
      if (out.index) out.index[t] = z;
      if (out.res) out.res[t] = IsMissing(z) || IsMissing(y[t]) ? missing : m * y[t] - z;
      if (out.stdErr || out.xvx) {
        const double q = QuadraticForm(M, x, n);
        if (out.stdErr) out.stdErr[t] = std::sqrt(V * q + s2);
        if (out.xvx) out.xvx[t] = q;
      }
      if (wantStats) {
        ZSTATS s;
        IndexDistributionStats(distribution, z, &s);
        if (out.den) out.den[t] = s.density;
        if (out.cdf) out.cdf[t] = s.cdf;
        if (out.mil) out.mil[t] = s.mills;
        if (out.dmi) out.dmi[t] = s.dmills;
        if (out.wei) out.wei[t] = s.weight;
      }
    }
    if (used > 0)
      for (long i = 0; i < width; ++i) sums[i] /= double(used);
    SetResultMatrixCopy("%MEANV", n, 1, sums, n);
  }

  // XVECTOR (missing elements at the means) or ATMEAN: the values at one regressor vector.
  void AtOnePoint() {
    const bool atVector = OptionGiven(kPrjOptXve);
    if (!atVector && OptionInteger(kPrjOptAtm) != 1) return;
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
    const double V = r.StatisticType == 1 ? r.SEESQ : 1;
    SetResultNumber("%PRJFIT", fit);
    SetResultNumber("%PRJSTDERR", std::sqrt(V * QuadraticForm(r.CrossProducts, point, n) + r.SEESQ));
    SetResultNumber("%PRJDENSITY", s.density);
    SetResultNumber("%PRJCDF", s.cdf);
  }
};

}  // namespace

void PrjInstruction() {
  if (!REGRESSIONINFO::HaveSaved() || !(REGRESSIONINFO::Saved().KindFlags & kRegIndexModel))
    error(msg::kNoRegression);
  PrjRun run;
  run.Coefficients();
  run.Range();
  run.Limit();
  const PrjOutputs out = run.Outputs();
  const double* y = run.DependentData();
  run.Project(out, y);
  run.AtOnePoint();
}

}  // namespace zota
