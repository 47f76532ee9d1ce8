// The optimiser wiring of an ARIMA fit. Conditional least squares by Gauss-Newton and the
// initial guess from the autocovariances follow Box, Jenkins and Reinsel (Time Series Analysis,
// chapters 6 and 7).
#include "estimators/arima/arima_fit.h"

#include <algorithm>

#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/curvature_covariance.h"
#include "numerics/optimisers/cross_products.h"
#include "numerics/optimisers/least_squares.h"
#include "numerics/optimisers/variable_metric.h"
#include "numerics/timeseries/arma_start.h"
#include "numerics/timeseries/autocorr.h"

namespace zota {

namespace {

constexpr long kInitialGuessSweeps = 50;

double* Residuals(const BJINFO& bj) {
  double* block = TempDoubles(long(bj.range.end - bj.range.start + bj.maSpan + 1));
  return block - (bj.range.start - bj.maSpan);
}

// Autocovariances of the dependent data give the non-seasonal AR and MA start values.
void InitialGuess(BJINFO& bj, BJFIT& fit) {
  std::copy(fit.nl.coeffs, fit.nl.coeffs + fit.nl.n, bj.coeffs);
  const long L = long(bj.arFilter.maxLag + bj.maFilter.maxLag);
  double* acf = TempDoubles(L + 1);
  long count = 0;
  RANGEINFO over = bj.range;
  YuleCorrelations(bj.depData, over, L, TRUE, acf, nullptr, nullptr, TRUE, &count);
  ARMAYuleSeidelZezorotes(&bj.arFilter, &bj.maFilter, acf, kInitialGuessSweeps);
  std::copy(bj.coeffs, bj.coeffs + fit.nl.n, fit.nl.coeffs);
  fit.nl.method = kMethodInitialGuess;
  fit.nl.status = kStatusConverged;
}

}  // namespace

void BJOptimiserSetup(BJINFO& bj, BJFIT& fit, const NONLINSETTINGS& settings, const double* start) {
  const long n = bj.nOptimised;
  NONLININFO& nl = fit.nl;
  nl.CopySettings(settings);
  OptimiserSetup(&nl, n);
  std::copy(start, start + n, nl.coeffs);
  fit.resid = Residuals(bj);
  fit.derivatives = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(double*)));
  for (long i = 0; i < n; ++i) fit.derivatives[i] = Residuals(bj);
  nl.range = bj.range;
  nl.residuals = fit.resid;
  nl.derivatives = fit.derivatives;
  nl.residualsFn = bj.regArima ? BJINFO::RegARIMAResidsCB : bj.exactML ? BJINFO::MLResidsCB : BJINFO::CLSResidsCB;
  nl.derivativeFn = BJINFO::Derivatives;
  nl.directionFn = ComputeLSDirectionVector;
  nl.lsObjectiveFn = ComputeLSObjective;
  nl.lsGradientFn = ComputeLSGradient;
  nl.gradientFn = BJINFO::Gradient;
  nl.firstHessianUpdate = VMHessianBHHH;
  nl.hessianUpdate = VMHessianBFGS;
  nl.objective = BJINFO::Objective;
  nl.extract = LinearExtractorOver(bj.range);
  nl.extract.count = n;
  nl.extract.data = fit.derivatives;
  bj.nl = &nl;
}

namespace {

// The front end's gradient methods ask for the gradient and, at the start, the first
// inverse Hessian: by the record's own rule (the BHHH matrix, or the one an earlier fit left).
void GradientOnRequest(NONLININFO* info, int32_t request, void* user) {
  BJINFO::Gradient(info, user);
  if (request == kGradientAndStartHessian) info->firstHessianUpdate(info, user);
  if (request == kGradientAndBHHH) VMHessianBHHHInit(info, user);
}

double ObjectiveAt(const double* b, void* user) { return BJINFO::Objective(const_cast<double*>(b), user); }

}  // namespace

void BJRunMethod(BJINFO& bj, BJFIT& fit, int32_t method, int64_t limit, double temperature) {
  bj.finalPass = false;
  if (method == kBJInitialGuess) return InitialGuess(bj, fit);
  OptimiserProblem problem;
  problem.objective = BJINFO::Objective;
  problem.gradient = GradientOnRequest;
  problem.user = &bj;
  problem.temperature = temperature;
  const OptimiserStage stage{method, limit};
  RunOptimiserStages(&fit.nl, &stage, 1, problem);
}

void BJFinish(BJINFO& bj, BJFIT& fit, bool wantCovariance) {
  NONLININFO& nl = fit.nl;
  const long n = long(nl.n);
  const long K = bj.regArima ? bj.nRegTerms : 0;
  RANGEINFO over = bj.range;
  fit.xxinv = TempDoubles(PackedSize(n + K));
  fit.haveCovariance = false;
  bool derivatives = false;
  if (wantCovariance && n + K > 0) {
    // The derivatives of the residuals the optimiser worked on, at the point reached.
    bj.finalPass = false;
    derivatives = nl.residualsFn(nl.coeffs, fit.resid, &over, &bj);
    for (long i = 0; i < n && derivatives; ++i) {
      nl.derivativeFn(nl.coeffs, fit.derivatives[i], i, fit.resid, &over, &bj);
      for (int64_t t = over.start; t <= over.end && derivatives; ++t)
        derivatives = !over.InSample(t) || IsValidNumber(fit.derivatives[i][t]);
    }
  }
  // Under exact ML, whichever method reached the estimates, and after BFGS under CLS, the
  // covariance comes from the curvature of the objective at the estimates: an update depends
  // on the path and the criterion, and the cross-products of the residual derivatives are
  // only the likelihood's curvature where the scale factor does not move. The objective is
  // the sum of squares under CLS and, under exact ML, n times the concentrated likelihood's
  // variance scale, of which -logL is n/2 log: at the minimum its Hessian is n/(2Q) times Q's.
  const bool byCurvature = bj.exactML || nl.method == kMethodBFGS;
  const bool curvature = wantCovariance && derivatives && byCurvature && K == 0 && n > 0;
  double objective = missing;
  long identified = -1;
  if (curvature) {
    objective = BJINFO::Objective(nl.coeffs, &bj);
    identified = TakeConfirmedCurvature(nl, nl.coeffs, fit.xxinv, nullptr);
    // The displaced points four at a time where a pure moving average allows.
    const ScalarBatch lanes = bj.exactML && !bj.regArima ? BJINFO::ObjectiveLanes : nullptr;
    if (identified < 0)
      identified = CurvatureCovariance(nl.coeffs, n, ObjectiveAt, &bj, fit.xxinv, nullptr, nullptr, lanes);
  }
  bj.finalPass = true;
  fit.rss = missing;
  if (nl.residualsFn(nl.coeffs, fit.resid, &over, &bj)) fit.rss = ComputeLSObjective(fit.resid, &over, nullptr);
  std::copy(nl.coeffs, nl.coeffs + n, bj.coeffs);
  if (!derivatives || !IsValidNumber(fit.rss)) return;
  if (identified >= 0 && IsValidNumber(objective)) {
    const double factor = bj.exactML ? (bj.nTotal > 0 ? 2 * objective / double(bj.nTotal) : missing) : 2.0;
    for (long i = 0; i < PackedSize(n); ++i)
      if (!IsMissing(fit.xxinv[i])) fit.xxinv[i] = IsMissing(factor) ? missing : fit.xxinv[i] * factor;
    fit.rank = identified;
    fit.columns = fit.derivatives;
    fit.haveCovariance = !IsMissing(factor);
    fit.likelihoodCovariance = bj.exactML;
    return;
  }
  // In RegARIMA the filtered regressors come first, then the ARMA derivatives.
  double** columns = fit.derivatives;
  if (K > 0) {
    columns = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(n + K), sizeof(double*)));
    for (long k = 0; k < K; ++k) columns[k] = bj.xFiltered[k];
    for (long i = 0; i < n; ++i) columns[K + i] = fit.derivatives[i];
  }
  EXTRACTFUNC x = LinearExtractorOver(bj.range);
  x.count = n + K;
  x.data = columns;
  double* row = TempDoubles(n + K);
  ComputeXX(fit.xxinv, nullptr, x, n + K, row, over, 0);
  fit.rank = symalg(fit.xxinv, n + K, SYMALG_INVERSE, nullptr, nullptr);
  fit.columns = columns;
  fit.haveCovariance = true;
}

}  // namespace zota
