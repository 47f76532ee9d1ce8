// GARCH's report and what it writes: the final evaluation, the regression record and
// report, the write-back into the equations, the standardised residuals, the VECH form of
// the model and the per-entry series.
#include "instructions/garch/garch_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "instructions/regression/residual_series.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/equation.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "numerics/linalg/eigen_sym.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/front_end.h"
#include "reports/regression_ending.h"
#include "reports/result_variables.h"

namespace zota {

// The coefficient table: a blank row after a mean block of two or more coefficients, and
// with several variables a "Mean Model" heading before each one's regressors.
class GarchRegTable : public REGTABLEOUTPUT {
 public:
  const GARCHINFO* model = nullptr;
  SERIES** dependents = nullptr;
  const long* firstMean = nullptr;  // per variable, or -1 for a plain constant
  LOGICAL InsertLabel(long row, char* text) override {
    if (model->nMeanCoeffs >= 2 && row == model->nMeanCoeffs) {
      text[0] = '\0';
      return TRUE;
    }
    if (model->nVar == 1 || firstMean == nullptr) return FALSE;
    for (long i = model->nVar - 1; i >= 0; --i) {
      if (firstMean[i] != row) continue;
      std::snprintf(text, 64, "Mean Model(%s)", dependents[i]->name);
      return TRUE;
    }
    return FALSE;
  }
};


// A series option's storage widened to the range, or null when not given.
double* OutputSeries(const GivenObject<SERIES>& option, const RANGEINFO& range) {
  SERIES* s = option.object;
  if (!option.given || s == nullptr) return nullptr;
  ReserveSeries(s, range);
  return WriteSeries(s, range);
}

// The final evaluation refreshes every per-entry output; false where the final point
// cannot be evaluated (its per-entry values are then not reported).
bool GarchRun::FinalEvaluation() {
  g.hSeriesData = OutputSeries(settings.hSeries, range);
  g.residsData = OutputSeries(settings.resids, range);
  double value;
  {
    EvalTimeScope time;
    value = g.Evaluate(r.Coefficients, g.obsLogL);
  }
  logL = IsValidNumber(value) ? -value : missing;
  return IsValidNumber(value);
}

void GarchRun::FillRecord() {
  r.KindFlags = kRegHasRange;
  r.Range = range;
  r.Dependent = n == 1 ? dependents[0] : nullptr;
  r.DependentData = n == 1 ? const_cast<double*>(g.depData[0]) : nullptr;
  r.StatisticType = 2;
  r.HaveCovariance = int16_t(covarianceValid);
  r.NFree = g.nFree;
  r.Rank = g.nFree;
  r.NObs = range.end - range.start + 1;
  r.NDF = r.NObs - g.nFree;
  r.LogL = logL;
  r.FuncVal = logL;
  r.Extractor = LinearExtractorOver(range);
  r.Extractor.count = g.nFree;
  r.Extractor.data = g.obsGradient;
}

void GarchRun::Report() {
  NONLININFO& nl = g.nonlin;
  std::vector<long> firstMean(size_t(n), -1);
  if (!g.meanConstants && meanRegressors > 0)
    for (long i = 0; i < n; ++i) firstMean[size_t(i)] = meanCountOf[i] > 0 ? meanFirst[i] : -1;
  const int32_t lastStage = stages[stageCount - 1];
  RegressionEnding ending;
  ending.print = settings.print && lastStage != kStageEvaluate ? TRUE : FALSE;
  ending.title = settings.title;
  ending.model = heading;
  ending.method = OptimiserMethodName(nl.method);
  ending.optimiser = &nl;
  ending.sayUnconverged = lastStage != kStageEvaluate;
  ending.binding = HasConstraints() ? &constraintView : nullptr;  // %LAGRANGE
  ending.covarianceNote = true;
  ending.range = &range;
  ending.statistics = kLikelihoodRows | kStatsLogL;
  ending.printCovariance = settings.vcv ? TRUE : FALSE;
  ending.results = kRegVarBeta | kRegVarObs | kRegVarStdErrs | kRegVarSave;
  ending.tables = [&](REGOUT& out, const REGRESSIONINFO& record) {
    GarchRegTable table;
    table.FromRecord(record);
    table.rows = rows;
    table.fixedRows = shapeFixed ? 1 : 0;
    table.statisticType = 2;
    table.haveCovariance = int16_t(covarianceValid);
    table.model = &g;
    table.dependents = dependents;
    table.firstMean = firstMean.data();
    out.TableInsert(&table);
  };
  EndRegression(&r, ending);
  // BFGS without a covariance: %XX stays as the finish left it; say nothing more.
}

// Write-back into the equation: its coefficients and residuals.
void GarchRun::WriteBack() {
  if (model != nullptr) {
    for (long i = 0; i < n; ++i) {
      EQUATION* own = model->EquationAt(i);
      if (own == nullptr) continue;
      double* b = own->Coefficients();
      // An error-correction block can hold more than the equation's own slots: no further.
      const int64_t count = std::min<int64_t>(meanCountOf[i], std::max<int64_t>(own->count, 0));
      for (int64_t k = 0; k < count && b != nullptr; ++k) b[k] = r.Coefficients[g.meanStart + meanFirst[i] + k];
      own->SetResiduals(g.residSeries[i], range);
    }
  } else if (equation != nullptr && meanRegressors > 0) {
    double* own = equation->Coefficients();
    for (int64_t k = 0; k < meanCountOf[0] && own != nullptr; ++k) own[k] = r.Coefficients[g.meanStart + k];
    equation->SetResiduals(g.residSeries[0], range);
  }
}

// Standardised residuals: u / sqrt(h) with one variable; L^-1 u (H = L L') or
// Lambda^-1/2 P'u (H = P Lambda P') with several.
void GarchRun::StandardisedResiduals(bool computed) {
  if (settings.standardised.given) {
    auto* targets = settings.standardised.object;
    if (targets != nullptr) {
      auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(targets, n, 1));
      const long m = g.nPacked;
      const bool eigen = settings.eigenFactor;
      std::vector<double> z(size_t(n * (range.end + 1)), missing);
      std::vector<double> work(static_cast<size_t>(m)), vectors(static_cast<size_t>(n * n)),
          values(static_cast<size_t>(n)), sub(static_cast<size_t>(n)), u(static_cast<size_t>(n));
      for (int64_t t = range.start; t <= range.end && computed; ++t) {
        const double* H = g.varianceCopy + t * m;
        for (long i = 0; i < n; ++i) u[size_t(i)] = g.residSeries[i][t];
        std::copy(H, H + m, work.begin());
        if (n == 1) {
          z[size_t(t)] = H[0] > 0 ? u[0] / std::sqrt(H[0]) : missing;
        } else if (!eigen) {
          if (symalg(work.data(), n, SYMALG_INVERTEDFACTOR, nullptr, nullptr) != n) continue;
          for (long i = 0; i < n; ++i) {
            double v = 0;
            for (long k = 0; k <= i; ++k) v += work[size_t(i * (i + 1) / 2 + k)] * u[size_t(k)];
            z[size_t(i * (range.end + 1) + t)] = v;
          }
        } else {
          HouseholderReduction(work.data(), n, vectors.data(), values.data(), sub.data());
          if (TridiagonalQLEigen(n, vectors.data(), values.data(), sub.data()) != 0) continue;
          for (long j = 0; j < n; ++j) {
            double v = 0;
            for (long k = 0; k < n; ++k) v += vectors[size_t(j * n + k)] * u[size_t(k)];
            z[size_t(j * (range.end + 1) + t)] = values[size_t(j)] > 0 ? v / std::sqrt(values[size_t(j)]) : missing;
          }
        }
      }
      for (long i = 0; i < n; ++i)
        if (series[i] != nullptr) SeriesRewrite(series[i], z.data() + i * (range.end + 1), range);
    }
  }
}

// VECHMAT: the model in VECH form under the keys C, A, B and D.
void GarchRun::VechMatrices() {
  if (settings.vech.given) {
    auto* hash = settings.vech.object;
    if (hash != nullptr) {
      const long m = g.nPacked;
      auto matrix = [&](const char* key, long rows, long cols) {
        auto* target = static_cast<MATRIX*>(hash->Reference(key));
        return static_cast<double*>(target->Write(rows, cols));
      };
      double* c = matrix("C", m, 1);
      double* a = matrix("A", m, m);
      double* bm = matrix("B", m, m);
      double* d = matrix("D", m, m);
      if (!g.SaveVECH(r.Coefficients, c, a, bm, d)) warn(msg::kCannotBeTogether, "VECHMAT", "your choice for MV");
    }
  }
}

// The residuals, RSE, MVH, LIK and DER series.
void GarchRun::SeriesOutputs(bool computed) {
  if (n == 1) RegressionSaveResiduals(&r, nullptr, g.residSeries[0], range);
  // RSE: each variable's residuals; MVH: each element of H (a symmetric array of series,
  // packed as H is).
  auto writeSeries = [&](const GivenObject<MATRIX>& option, long rows, long cols, long count, auto&& value) {
    auto* targets = option.object;
    if (!option.given || targets == nullptr) return;
    auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(targets, rows, cols));
    std::vector<double> v(size_t(range.end + 1), missing);
    for (long k = 0; k < count; ++k) {
      if (series[k] == nullptr) continue;
      for (int64_t t = range.start; t <= range.end; ++t) v[size_t(t)] = computed ? value(k, t) : missing;
      SeriesRewrite(series[k], v.data(), range);
    }
  };
  writeSeries(settings.residualSeries, n, 1, n, [&](long k, int64_t t) { return g.residSeries[k][t]; });
  writeSeries(settings.varianceSeries, n, n, g.nPacked, [&](long k, int64_t t) { return g.varianceCopy[t * g.nPacked + k]; });
  // RVECTORS and HMATRICES: per entry an n-vector of residuals and the n x n H(t) (packed
  // H when the entries are symmetric, else every element, by columns).
  auto writeArrays = [&](const GivenObject<SERIES>& option, long cols, auto&& element) {
    SERIES* target = option.object;
    if (!option.given || target == nullptr) return;
    SERIES::WriteCheck(target, range);
    for (int64_t t = range.start; t <= range.end; ++t) {
      auto* entry = static_cast<MATRIX*>(target->Reference(long(t)));
      if (entry == nullptr) error(msg::kArrayUnusable);
      const bool packed = IsPackedShape(entry->shape);
      auto* v = static_cast<double*>(entry->Write(n, cols));
      for (long i = 0; i < n; ++i)
        for (long j = 0; j < cols; ++j) {
          if (packed && j > i) continue;
          v[packed ? i * (i + 1) / 2 + j : j * n + i] = computed ? element(i, j, t) : missing;
        }
    }
  };
  writeArrays(settings.rVectors, 1, [&](long i, long, int64_t t) { return g.residSeries[i][t]; });
  writeArrays(settings.hMatrices, n, [&](long i, long j, int64_t t) {
    return g.varianceCopy[t * g.nPacked + (i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i)];
  });
  if (settings.likelihoods.given) {
    SERIES* s = settings.likelihoods.object;
    if (s != nullptr) SeriesRewrite(s, computed ? g.obsLogL : nullptr, range);
  }
  // DER: the per-entry derivatives of the last gradient, for the climbing methods.
  if (settings.derivatives.given && covarianceValid) {
    auto* der = settings.derivatives.object;
    if (der != nullptr) {
      auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(der, g.nFree, 1));
      g.derivatives(r.Coefficients, -1, FALSE, FALSE, nullptr, &g);
      for (long i = 0; i < g.nFree; ++i) {
        if (series[i] == nullptr) continue;
        // The analytic routine keeps derivatives of minus the log likelihood.
        std::vector<double> d(size_t(range.end + 1), missing);
        for (int64_t t = range.start; t <= range.end; ++t)
          d[size_t(t)] = g.analyticDerivatives ? -g.obsGradient[i][t] : g.obsGradient[i][t];
        SeriesRewrite(series[i], d.data(), range);
      }
    }
  }
}

void GarchRun::ReportAndStore() {
  const bool computed = FinalEvaluation();
  FillRecord();
  Report();
  WriteBack();
  StandardisedResiduals(computed);
  VechMatrices();
  SeriesOutputs(computed);
  SetResultNumber("%FUNCVAL", logL);
  SetResultNumber("%LOGL", logL);
  if (g.shapeIndex >= 0) {
    SetResultNumber("%SHAPE", r.Coefficients[g.shapeIndex]);
  } else if (settings.shapeGiven) {
    SetResultNumber("%SHAPE", settings.shape);
  }
  SetResultNumber("%NREGMEAN", double(g.nMeanCoeffs));
}

}  // namespace zota
