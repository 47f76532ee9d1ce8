// Random effects and cross-individual SUR for PREGRESS. The estimators work on plain data;
// here their options are read and checked, their refusals become the system's messages, and
// their results are copied into the panel state the shared report reads.
#include "instructions/panel/pregress_random.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/panel/cross_individual_sur.h"
#include "estimators/panel/random_effects.h"
#include "estimators/work_arrays.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "numerics/optimisers/optimiser_record.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"

namespace zota {

namespace {

// Second heading lines, by the VCOMP choice.
const char* const kComponentLabels[] = {"Wansbeek-Kapteyn", "Fuller-Battese", "Wallace-Hussain",
                                        "Swamy-Arora",      "Maximum Likelihood", "Greene(textbook)",
                                        "Wooldridge(textbook)", "Nerlove"};
const char* const kComponentCodes[] = {"WK", "FB", "WH", "SA", "ML", "GRE", "WOO", "NER"};
constexpr char kKnownComponentsNote[] = "Covariance scaled by S.D. (eta_it)^2";

// The given components are used when VRANDOM is given and every given value is valid;
// otherwise they are estimated, after a warning for each value at fault.
bool GivenComponents(PANELRE& re, int32_t effects) {
  if (!OptionGiven(kPregressOptVra)) return false;
  re.givenError = OptionReal(kPregressOptVra, missing);
  re.givenIndividual = OptionGiven(kPregressOptVin) ? OptionReal(kPregressOptVin, 0) : 0;
  re.givenTime = OptionGiven(kPregressOptVti) ? OptionReal(kPregressOptVti, 0) : 0;
  bool usable = true;
  // A negative period variance would reach the filter with both effects as well.
  if (effects != kEffectsIndividual && !(re.givenTime >= 0)) {
    warn(msg::kWrongValue, "VTIME", ">=0", re.givenTime);
    usable = false;
  }
  if (effects != kEffectsTime && !(re.givenIndividual >= 0)) {
    warn(msg::kWrongValue, "VINDIV", ">=0", re.givenIndividual);
    usable = false;
  }
  if (!(re.givenError > 0) || !std::isfinite(re.givenError)) {
    warn(msg::kWrongValue, "VRANDOM", ">0", re.givenError);
    usable = false;
  }
  return usable;
}

void CopyFit(PREGRESSINFO& p, const double* inverse, const double* coeffs, long rank, double rss) {
  const long k = p.nRegressors;
  std::memcpy(p.inverse, inverse, sizeof(double) * size_t(PackedSize(k)));
  std::memcpy(p.coefficients, coeffs, sizeof(double) * size_t(k));
  p.rank = rank;
  p.rss = rss;
}

// The panel state's own solver, instruments included, on cross products of all its variables.
void SolveOnState(const double* M, const double* reference, PANELFIT* fit, void* data) {
  PREGRESSINFO& p = *static_cast<PREGRESSINFO*>(data);
  const long k = p.nRegressors;
  std::memcpy(p.cmom, M, sizeof(double) * size_t(PackedSize(p.nVariables)));
  std::memcpy(p.tolerance, reference, sizeof(double) * size_t(PackedSize(k)));
  p.FromCMOM();
  std::memcpy(fit->inverse, p.inverse, sizeof(double) * size_t(PackedSize(k)));
  std::memcpy(fit->coeffs, p.coefficients, sizeof(double) * size_t(k));
  fit->rank = p.rank;
  fit->rss = p.rss;
}

}  // namespace

void PregressRandom(PREGRESSINFO& p, RANGEINFO& range, int32_t effects, PANELEXTRAS* extras) {
  PANELRE re;
  re.panel = &p;
  re.range = range;
  re.data = p.variables;
  re.k = p.nRegressors;
  re.m = p.nVariables;
  if (p.instrumental) {
    re.solver = SolveOnState;
    re.solverData = &p;
  }
  re.optimiser = baseNonlin;
  re.effects = effects;
  re.vcomp = int32_t(OptionInteger(kPregressOptVco));
  if (re.vcomp < kVCompWK || re.vcomp > kVCompNER) re.vcomp = kVCompWK;
  re.correct = int32_t(OptionInteger(kPregressOptCor));
  if (re.correct < kCorrectFull || re.correct > kCorrectNone) re.correct = kCorrectFull;
  re.hausman = OptionInteger(kPregressOptHau) == 1 ? TRUE : FALSE;
  re.givenUsable = GivenComponents(re, effects) ? TRUE : FALSE;
  re.wantQuasi = p.robust;
  switch (PanelRandomEffects(&re)) {
    case kRETwoWayRefused: {
      char what[64];
      std::snprintf(what, sizeof what, "VCOMP=%s with EFFECTS=BOTH", kComponentCodes[re.vcomp - 1]);
      error(msg::kNotAllowedForRegression, what);
    }
    case kRENoErrorVariance: error(msg::kNoIdiosyncraticVariance, re.sigmaE);
    default: break;
  }
  if (!re.givenUsable && re.vcomp == kVCompML && !re.mlConverged)
    warn(msg::kVarianceComponentsNotConverged, re.mlIterations);

  const long k = p.nRegressors;
  CopyFit(p, re.gls.inverse, re.gls.coeffs, re.gls.rank, re.gls.rss);
  p.absorbed = 0;
  p.varianceParameters = re.varianceParameters;
  p.sigmaE = re.sigmaE, p.sigmaU = re.sigmaU, p.sigmaL = re.sigmaL;
  p.hausman = re.hausmanStatistic;
  p.hausmanDf = re.hausmanDf;
  for (int64_t t = range.start; t <= range.end; ++t) {
    p.residuals[t] = re.residuals[t];
    p.dependentValues[t] = re.transformed[k][t];
    for (long j = 0; j < p.nVariables; ++j) p.transformed[j][t] = re.transformed[j][t];
  }
  if (p.robust) {
    // The sandwich of the GLS fit is that of least squares on the GLS-transformed data; the
    // residuals net of the effect estimates stay for the report.
    for (int64_t t = range.start; t <= range.end; ++t)
      for (long j = 0; j < p.nVariables; ++j) p.transformed[j][t] = re.quasi[j][t];
    double* netOfEffects = p.residuals;
    p.residuals = re.quasiResiduals;
    p.RobustErrors(&p.transformedExtract);
    p.residuals = netOfEffects;
  }
  SetReserved("%VRANDOM", re.sigmaE);
  SetReserved("%VINDIV", re.sigmaU);
  SetReserved("%VTIME", re.sigmaL);
  const char* label = re.givenUsable ? "User Input" : kComponentLabels[re.vcomp - 1];
  extras->varianceLabel = label;
  if (!p.robust) {
    // The GLS covariance is sigma2(e) (X*'X*)^-1 with the estimated component, not the
    // variance of the transformed residuals some programs scale it by: the report says so.
    const size_t size = std::strlen(label) + sizeof kKnownComponentsNote + 1;
    char* note = static_cast<char*>(EMemoryManager::AllocTemp(uint64_t(size), 1));
    std::snprintf(note, size, "%s\n%s", label, kKnownComponentsNote);
    extras->varianceLabel = note;
  }
  extras->logL = re.logL;
  extras->components = true;
  extras->effects = effects;
  extras->sigmaE = re.sigmaE, extras->sigmaU = re.sigmaU, extras->sigmaL = re.sigmaL;
}

void PregressCrossSUR(PREGRESSINFO& p, RANGEINFO& range, PANELEXTRAS* extras) {
  const int64_t iterations = OptionInteger(kPregressOptIte);
  if (iterations < 0) error(msg::kInvalidValue, "ITERATIONS", double(iterations), ">=0");
  CROSSSUR s;
  s.data = p.variables;
  s.k = p.nRegressors;
  s.blockLength = p.blockLength;
  s.range = &range;
  s.passes = long(iterations > 32767 ? 32767 : iterations);
  s.criterion = Held(baseNonlin).cvcrit;
  if (OptionGiven(kPregressOptCvc)) {
    const double c = OptionReal(kPregressOptCvc, missing);
    if (!IsMissing(c)) s.criterion = c;
  }
  switch (CrossSUR(&s)) {
    case kCrossSUREmpty: error(msg::kRangeNotUsable, long(range.start));
    case kCrossSURSingularSigma: error(msg::kSingularResidualCovariance, s.singularAt);
    case kCrossSURSingularSystem: error(msg::kSingularSystemMatrix, s.singularAt);
    case kCrossSURTooFewEntries:
      error(msg::kTooFewObservations, int64_t(s.observations) * s.equations, int64_t(s.k));
    default: break;
  }
  double rss = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    p.residuals[t] = s.residuals[t];
    if (IsMissing(s.residuals[t])) continue;
    rss += s.residuals[t] * s.residuals[t];
    p.dependentValues[t] = IsMissing(p.variables[s.k][t]) ? missing : p.variables[s.k][t];
  }
  CopyFit(p, s.inverse, s.coeffs, s.rank, rss);
  p.absorbed = 0;
  p.varianceParameters = s.equations * (s.equations + 1) / 2;
  RegressionSystemDeterm(s.sigma, s.equations);
  extras->logL = s.logL;
}

void PregressReportComponents(REGOUT& out, const PANELEXTRAS& extras) {
  if (!extras.components) return;
  out.InsertStat("S.D. (eta_it)", std::sqrt(extras.sigmaE), 0);
  if (extras.effects == kEffectsTime) {
    out.InsertStat("S.D. (lambda_t)", std::sqrt(extras.sigmaL), 0);
    return;
  }
  out.InsertStat("S.D. (mu_i)", std::sqrt(extras.sigmaU), 0);
  if (extras.effects == kEffectsBoth) out.InsertStat("S.D. (lambda_t)", std::sqrt(extras.sigmaL), 0);
}

}  // namespace zota
