// Reading GARCH's options into its settings.
#include "instructions/garch/garch_settings.h"

#include <algorithm>

#include "base/types.h"
#include "estimators/garch/garch_model.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "numerics/optimisers/front_end.h"

namespace zota {

namespace {

// METHOD and PMETHOD choices, in the option table's order.
constexpr int32_t kMethodStages[] = {kStageBHHH,      kStageBFGS,             kStageSimplex,
                                     kStageGenetic,   kStageAnnealing,        kStageGeneticAnnealing,
                                     kStageConjugateGradient, kStageEvaluate};

// The fallback comes back as it stands, unclamped; a given value is held to low..32767. The upper
// bound matters because GarchRun::Estimate narrows the subiteration count to int16_t: 40000
// becomes 32767 here instead of wrapping negative there.
int64_t Clamped(int slot, int64_t fallback, int64_t low) {
  if (!OptionGiven(slot)) return fallback;
  return std::clamp<int64_t>(OptionInteger(slot), low, 32767);
}

// Choices count from 1, the table from 0: choice 2 reads kMethodStages[1], BFGS. A choice outside
// 1 to 8 also gives BFGS, so the index stays inside the table. Reordering the table changes what
// the fallbacks passed in mean.
int32_t StageOf(int slot, int64_t fallback) {
  const int64_t choice = OptionGiven(slot) ? OptionInteger(slot) : fallback;
  return choice >= 1 && choice <= 8 ? kMethodStages[choice - 1] : kStageBFGS;
}

// Keeps "given" apart from the pointer, since an option can be given and still hold a null object;
// the output writers test both.
template <typename T>
GivenObject<T> Given(int slot) {
  return GivenObject<T>{OptionGiven(slot), OptionGiven(slot) ? OptionObject<T>(slot) : nullptr};
}

// No range check: a given choice passes through as read.
int64_t ChoiceOr(int slot, int64_t fallback) { return OptionGiven(slot) ? OptionInteger(slot) : fallback; }

void ReadOptimiser(GarchSettings& s) {
  s.trace = OptionInteger(kGarchOptTra) == 1;
  s.cvcGiven = OptionGiven(kGarchOptCvc);
  s.cvc = OptionReal(kGarchOptCvc, missing);
  s.subGiven = OptionGiven(kGarchOptSub);
  s.subiterations = Clamped(kGarchOptSub, 30, 0);
  // The low bound is negative, so a negative count survives the clamp, unlike those for SUB and
  // PITERS, which stop at 0.
  s.iterations = Clamped(kGarchOptIte, 200, -32768);
  // At 0, the default, Estimate adds no preliminary stage and the PMETHOD choice has no effect.
  s.piters = Clamped(kGarchOptPit, 0, 0);
  // Fallback 3 is the simplex; the main stage's fallback, 2, is BFGS.
  s.preliminaryStage = StageOf(kGarchOptPme, 3);
  s.stage = StageOf(kGarchOptMet, 2);
  s.hessian = Given<MATRIX>(kGarchOptHes);
  s.temperature = OptionReal(kGarchOptT0, 0);
}

void ReadModel(GarchSettings& s) {
  s.p = OptionInteger(kGarchOptP);
  s.q = OptionInteger(kGarchOptQ);
  // Zero is accepted; only a given negative order is reported.
  if (OptionGiven(kGarchOptP) && s.p < 0) ArgumentOutOfRange("P", double(s.p), ">=0");
  if (OptionGiven(kGarchOptQ) && s.q < 0) ArgumentOutOfRange("Q", double(s.q), ">=0");
  s.pGiven = OptionGiven(kGarchOptP);
  s.qGiven = OptionGiven(kGarchOptQ);
  s.equation = OptionObject<EQUATION>(kGarchOptEqu);
  // The sentinel becomes null, so later code needs only a null test.
  if (s.equation == EQUATION::kNotGiven) s.equation = nullptr;
  if (OptionGiven(kGarchOptMod)) s.model = OptionObject<MODEL>(kGarchOptMod);
  s.asymmetric = OptionInteger(kGarchOptAsy) == 1;
  s.exponential = OptionInteger(kGarchOptExp) == 1;
  s.condition = OptionInteger(kGarchOptCon) == 1;
  s.integration = int32_t(ChoiceOr(kGarchOptI, 0));
  s.distribution = int32_t(ChoiceOr(kGarchOptDis, kGarchNormal));
  s.parmset = Given<PARMSET>(kGarchOptPar);
  s.xbetaSeparate = OptionGiven(kGarchOptXbe) && OptionInteger(kGarchOptXbe) == 2;
  s.shapeGiven = OptionGiven(kGarchOptSha);
  s.shape = OptionReal(kGarchOptSha, missing);
  s.form = ChoiceOr(kGarchOptMv, kFormDVE);
  s.variances = ChoiceOr(kGarchOptVar, kVarSimple);
  // Kept because dccForm falls back to kDccCov, which alone can't tell a default from an explicit
  // choice.
  s.dccGiven = OptionGiven(kGarchOptDcc);
  s.dccForm = ChoiceOr(kGarchOptDcc, kDccCov);
  s.qBar = Given<MATRIX>(kGarchOptQba);
  s.tes = OptionObject<MATRIX>(kGarchOptTes);
  s.signs = Given<MATRIX>(kGarchOptSig);
  s.density = Given<void>(kGarchOptDen);
  s.analytic = OptionInteger(kGarchOptAna) == 1;
  s.meanConstants = OptionInteger(kGarchOptMea) == 1;
  s.regressorCard = OptionInteger(kGarchOptReg) == 1;
  s.varianceRegressors = OptionInteger(kGarchOptXre) == 1;
}

// Only the targets are looked up here; their storage is sized and written in the report step, once
// the range is known.
void ReadOutputs(GarchSettings& s) {
  s.hSeries = Given<SERIES>(kGarchOptHse);
  s.resids = Given<SERIES>(kGarchOptRes);
  s.rVectors = Given<SERIES>(kGarchOptRve);
  s.hMatrices = Given<SERIES>(kGarchOptHma);
  s.likelihoods = Given<SERIES>(kGarchOptLik);
  s.standardised = Given<MATRIX>(kGarchOptStd);
  s.residualSeries = Given<MATRIX>(kGarchOptRse);
  s.varianceSeries = Given<MATRIX>(kGarchOptMvh);
  s.derivatives = Given<MATRIX>(kGarchOptDer);
  s.vech = Given<HASH>(kGarchOptVec);
  // Choice 2 standardises the residuals by the eigenvectors of H; otherwise the inverted
  // triangular factor is used. With one variable both reduce to u / sqrt(h).
  s.eigenFactor = OptionInteger(kGarchOptFac) == 2;
}

}  // namespace

GarchSettings ReadGarchSettings() {
  GarchSettings s;
  s.print = OptionInteger(kGarchOptPri) == 1;
  s.vcv = OptionInteger(kGarchOptVcv) == 1;
  s.title = OptionText(kGarchOptTit);
  ReadOptimiser(s);
  ReadModel(s);
  s.presample = Given<MATRIX>(kGarchOptPre);
  s.initial = Given<MATRIX>(kGarchOptIni);
  s.start = Given<int64_t>(kGarchOptSta);
  s.hAdjust = Given<int64_t>(kGarchOptHad);
  s.uAdjust = Given<int64_t>(kGarchOptUad);
  ReadOutputs(s);
  return s;
}

}  // namespace zota
