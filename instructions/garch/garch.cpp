// GARCH: conditional variance models by maximum likelihood. The handler reads the options
// into the model state (estimators/garch), lays out and starts the coefficients, runs the
// optimiser front end over minus the log likelihood, and reports and stores the results.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "estimators/garch/garch_model.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "instructions/garch/garch_bindings.h"
#include "instructions/garch/garch_error_correction.h"
#include "instructions/garch/garch_instructions.h"
#include "instructions/garch/garch_layout.h"
#include "instructions/score_covariance.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/eval/parmset_binding.h"
#include "language/workspace/equation.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "numerics/linalg/eigen_sym.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/front_end.h"
#include "reports/regression_ending.h"
#include "reports/regressor_labels.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// METHOD and PMETHOD choices, in the option table's order.
constexpr int32_t kMethodStages[] = {kStageBHHH,      kStageBFGS,             kStageSimplex,
                                     kStageGenetic,   kStageAnnealing,        kStageGeneticAnnealing,
                                     kStageConjugateGradient, kStageEvaluate};

int64_t Clamped(int slot, int64_t fallback, int64_t low) {
  if (!OptionGiven(slot)) return fallback;
  return std::clamp<int64_t>(OptionInteger(slot), low, 32767);
}

int32_t StageOf(int slot, int64_t fallback) {
  const int64_t choice = OptionGiven(slot) ? OptionInteger(slot) : fallback;
  return choice >= 1 && choice <= 8 ? kMethodStages[choice - 1] : kStageBFGS;
}

// SYMMETRIC arrays keep their lower triangle packed by rows, as packed ones do.
bool IsPackedShape(ETYPECODE shape) { return shape == kShapeSymmetric || shape == kShapePacked; }

// A REAL array option as n x n packed (601 undimensioned, 605 wrong size); null when absent.
const double* SquareOption(int slot, long n) {
  if (!OptionGiven(slot)) return nullptr;
  auto* m = OptionObject<MATRIX>(slot);
  if (m == nullptr) error(msg::kArrayUnusable);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  const bool packedShape = IsPackedShape(m->shape);
  if (m->rows != n || (!packedShape && m->columns != n))
    error(msg::kWrongDimensions, int(n), int(n), int(m->rows), int(m->columns));
  double* packed = TempDoubles(PackedSize(n));
  const auto* v = static_cast<const double*>(m->data);
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) packed[i * (i + 1) / 2 + j] = packedShape ? v[i * (i + 1) / 2 + j] : v[j * n + i];
  return packed;
}

// The multivariate forms: blocks of C and of A, B, D per lag, extra coefficients, the
// heading, and whether the variances follow univariate recursions (the last column).
struct FormRow {
  int32_t form;
  int32_t c, abd;
  const char* heading;
  bool components;
  bool integrable;
};
constexpr FormRow kForms[] = {
    {kFormDVE, kBlockPacked, kBlockPacked, "MV-GARCH", false, true},
    {kFormBEKK, kBlockLower, kBlockFull, "MV-GARCH, BEKK", false, false},
    {kFormDiagonal, kBlockDiagonal, kBlockDiagonal, "MV-Diagonal GARCH %s", true, true},
    {kFormCC, kBlockDiagonal, kBlockDiagonal, "MV-CC GARCH %s", true, true},
    {kFormDCC, kBlockDiagonal, kBlockDiagonal, "MV-DCC GARCH %s", true, true},
    {kFormVECH, kBlockPacked, kBlockVech, "MV-GARCH, VECH", false, false},
    {kFormADCC, kBlockDiagonal, kBlockDiagonal, "MV-ADCC GARCH %s", true, true},
    {kFormEWMA, kBlockAbsent, kBlockAbsent, "MV-GARCH, EWMA", false, false},
    {kFormTBEKK, kBlockLower, kBlockLower, "MV-GARCH, Triangular BEKK", false, false},
    {kFormDBEKK, kBlockLower, kBlockDiagonal, "MV-GARCH, Diagonal BEKK", false, false},
    {kFormCholesky, kBlockDiagonal, kBlockDiagonal, "MV-Cholesky GARCH %s", true, true},
};

// VARIANCES choices.
enum : int32_t { kVarSimple = 1, kVarVARMA = 2, kVarExponential = 3, kVarSpillover = 4, kVarKoutmos = 5 };

long BlockSize(int32_t shape, long n) {
  const long m = n * (n + 1) / 2;
  switch (shape) {
    case kBlockPacked: case kBlockLower: return m;
    case kBlockDiagonal: return n;
    case kBlockFull: return n * n;
    case kBlockVech: return m * m;
    default: return 0;
  }
}

// STA, HAD and UAD: formulas run for their effect before each evaluation, once H(t) is
// formed and once u(t) is (HSERIES and RESIDS already hold the entry's values then).
int64_t* PreparedFormula(int slot) {
  if (!OptionGiven(slot)) return nullptr;
  auto* code = OptionObject<int64_t>(slot);
  return code != nullptr && FormulaPrepare(code) ? code : nullptr;
}

// The objective of the search methods under constraints: NA outside them.
double FeasibleLikelihood(double* b, void* user) {
  auto* g = static_cast<GARCHINFO*>(user);
  auto* bindings = static_cast<GarchBindings*>(g->hooks.data);
  if (bindings->constrained != nullptr && !Feasible(b, *bindings->constraintView, *bindings->constrained)) return missing;
  return GARCHINFO::StaticLikelihood(b, user);
}

struct GarchRun {
  GARCHINFO g;
  REGRESSIONINFO r;
  RANGE range;
  SERIES** dependents = nullptr;
  long n = 0;
  // Mean regressors per variable: one shared list (EQUATION, REGRESSORS) or each
  // equation's own (MODEL); meanRegressors is their total over the variables.
  VARLAG** meanTables = nullptr;
  int64_t* meanCountOf = nullptr;
  long* meanFirst = nullptr;
  int64_t meanRegressors = 0;
  MODEL* model = nullptr;
  GarchErrorCorrection ect;  // with an error-correction MODEL: its regressors
  VARLAG* varianceTable = nullptr;
  int64_t varianceRegressorCount = 0;
  EQUATION* equation = nullptr;
  bool shapeFixed = false;
  double fixedShape = 0;
  long rows = 0;  // free coefficients plus a fixed shape
  int32_t stages[2] = {0, 0};
  int64_t limits[2] = {0, 0};
  int stageCount = 0;
  double logL = missing;
  bool covarianceValid = false;
  GarchBindings formulas;
  NLPARMWORKINGINFO parms;  // the parameter set, placed after GARCH's own coefficients
  NLPARMWORKINGINFO constraintView;  // its constraints over the whole vector
  ConstrainedProblem constrained;
  bool HasConstraints() const { return g.nParmsetCoeffs > 0 && parms.nconstraints > 0; }
  RobustSettings robust;
  char heading[256] = "";

  void ReadModel();
  void ChooseForm();
  void ReadData();
  void SetSample();
  void LayOut();
  void PlaceCoefficients();
  void LabelCoefficients();
  void BindMeanRegressors(double** ectValues);
  void BindData();
  void PrepareHooks();
  void StartValues();
  void MeanStartValues();
  void Estimate();
  void Covariance();
  void ReportAndStore();
  bool FinalEvaluation();
  void FillRecord();
  void Report();
  void WriteBack();
  void StandardisedResiduals(bool computed);
  void VechMatrices();
  void SeriesOutputs(bool computed);
};

void GarchRun::ReadModel() {
  // Lags: neither given is GARCH(1,1); one given leaves the other at 0.
  const int64_t p = OptionInteger(kGarchOptP), q = OptionInteger(kGarchOptQ);
  if (OptionGiven(kGarchOptP) && p < 0) ArgumentOutOfRange("P", double(p), ">=0");
  if (OptionGiven(kGarchOptQ) && q < 0) ArgumentOutOfRange("Q", double(q), ">=0");
  const bool pGiven = OptionGiven(kGarchOptP), qGiven = OptionGiven(kGarchOptQ);
  g.garchLags = long(pGiven ? p : qGiven ? 0 : 1);
  g.archLags = long(qGiven ? q : pGiven ? 0 : 1);

  equation = OptionObject<EQUATION>(kGarchOptEqu);
  if (equation == EQUATION::kNotGiven) equation = nullptr;
  if (OptionGiven(kGarchOptMod)) model = OptionObject<MODEL>(kGarchOptMod);
  if (model != nullptr) {
    // Each equation gives a dependent variable and its own mean; the series list is ignored.
    if (model->n <= 0) ArgumentMissing("GARCH", "series (list of)");
    n = long(model->n);
    dependents = static_cast<SERIES**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(SERIES*)));
    for (long i = 0; i < n; ++i) {
      EQUATION* own = model->EquationAt(i);
      if (own == nullptr) error(msg::kNeedsLinearEquations, "GARCH");
      dependents[i] = own->dependent;
    }
    if (model->ect) ect.Read(model);
  } else if (ParamCount() >= 3) {
    n = ParamSeriesFrom(3, ParamCount() - 2, &dependents);
  }
  if (n == 0 && equation != nullptr) {
    n = 1;
    dependents = static_cast<SERIES**>(EMemoryManager::AllocTemp(1, sizeof(SERIES*)));
    dependents[0] = equation->dependent;
  }
  if (n == 0 || dependents[0] == nullptr) ArgumentMissing("GARCH", "series (list of)");
  SetResultNumber("%NVAR", double(n));

  g.nVar = n;
  g.nPacked = n * (n + 1) / 2;
  g.asymmetric = int16_t(OptionInteger(kGarchOptAsy) == 1);
  g.egarch = int16_t(OptionInteger(kGarchOptExp) == 1);
  g.condition = int16_t(OptionInteger(kGarchOptCon) == 1);
  g.integration = int32_t(OptionGiven(kGarchOptI) ? OptionInteger(kGarchOptI) : 0);
  g.distribution = int32_t(OptionGiven(kGarchOptDis) ? OptionInteger(kGarchOptDis) : kGarchNormal);
  if (OptionGiven(kGarchOptPar)) {
    // Bound without a regression record: its values go in after the layout.
    NLParmProcess(OptionObject<PARMSET>(kGarchOptPar), &parms, nullptr);
    g.nParmsetCoeffs = long(parms.nparms);
  }
  g.xbetaSeparate = int16_t(OptionGiven(kGarchOptXbe) && OptionInteger(kGarchOptXbe) == 2);
  const double shapeValue = OptionReal(kGarchOptSha, missing);
  shapeFixed = OptionGiven(kGarchOptSha) && !IsMissing(shapeValue) && g.distribution != kGarchNormal;
  fixedShape = shapeValue;
  // A fixed shape the density cannot have: t needs more than 2 degrees of freedom for its
  // variance, GED a positive shape.
  if (shapeFixed && g.distribution == kGarchT && !(shapeValue > 2)) ArgumentOutOfRange("SHAPE", shapeValue, ">2");
  if (shapeFixed && g.distribution == kGarchGED && !(shapeValue > 0)) ArgumentOutOfRange("SHAPE", shapeValue, ">0");
  g.shapeIsFree = int16_t(g.distribution != kGarchNormal && !shapeFixed);

  if (n == 1) {
    // One variable: every block diagonal of size one, the standard or EGARCH recursion.
    g.cBlock = g.aBlock = g.bBlock = g.dBlock = kBlockDiagonal;
    g.cSize = g.aSize = g.bSize = g.dSize = 1;
    g.likelihood = g.egarch ? &GARCHINFO::EGARCHLikelihood : &GARCHINFO::StandardLikelihood;
    std::snprintf(heading, sizeof heading, "%s",
                  g.egarch ? "EGARCH Model" : g.integration != kGarchNotIntegrated ? "IGARCH Model" : "GARCH Model");
  } else {
    ChooseForm();
  }
  // SIG: one sign per variable, and no shorter.
  if (OptionGiven(kGarchOptSig)) {
    auto* sig = OptionObject<MATRIX>(kGarchOptSig);
    if (sig == nullptr || sig->data == nullptr) error(msg::kArrayNotDimensioned, sig != nullptr ? sig->name : "SIG");
    const int64_t length = sig->rows * (sig->columns > 0 ? sig->columns : 1);
    if (length != n) error(msg::kWrongDimensions, int(n), 1, int(sig->rows), int(sig->columns));
    g.signs = static_cast<const double*>(sig->data);
  }
  // DEN replaces DIST: no shape of ours, its own density of H(t) and u(t).
  if (OptionGiven(kGarchOptDen)) {
    ReadUserDensity(OptionObject<void>(kGarchOptDen), n, &formulas.density);
    g.distribution = kGarchNormal;
    g.shapeIsFree = 0;
    shapeFixed = false;
  }
  // Analytic derivatives only where they are exact: the standard recursion with a normal
  // density, constant or no means, no asymmetry, integration or variance regressors.
  const bool wantAnalytic = OptionInteger(kGarchOptAna) == 1;
  const bool standard = g.likelihood == &GARCHINFO::StandardLikelihood && g.aBlock != kBlockAbsent;
  const bool covered = standard && !g.egarch && !g.asymmetric && g.distribution == kGarchNormal &&
                       formulas.density.function == nullptr && g.nParmsetCoeffs == 0 &&
                       g.integration == kGarchNotIntegrated && OptionInteger(kGarchOptXre) != 1 &&
                       equation == nullptr && model == nullptr && OptionInteger(kGarchOptReg) != 1;
  // The BEKK forms likewise, without asymmetry, variance regressors or a user density.
  const bool bekk = g.likelihood == &GARCHINFO::BEKKLikelihood && !g.asymmetric && g.distribution == kGarchNormal &&
                    formulas.density.function == nullptr && g.nParmsetCoeffs == 0 &&
                    OptionInteger(kGarchOptXre) != 1 && equation == nullptr && model == nullptr &&
                    OptionInteger(kGarchOptReg) != 1;
  g.analyticDerivatives = int16_t(wantAnalytic && (covered || bekk));
  g.derivatives = !g.analyticDerivatives ? GARCHINFO::NumericalGradientAndHessian
                  : bekk                 ? GARCHINFO::BEKKGradientAndHessian
                                         : GARCHINFO::AnalyticalGradientAndHessian;
}

void GarchRun::ChooseForm() {
  const int64_t choice = OptionGiven(kGarchOptMv) ? OptionInteger(kGarchOptMv) : kFormDVE;
  const FormRow& row = kForms[std::clamp<int64_t>(choice, 1, 11) - 1];
  g.mvForm = row.form;
  g.cBlock = row.c;
  g.aBlock = g.bBlock = g.dBlock = row.abd;
  if (!row.integrable) g.integration = kGarchNotIntegrated;
  if (g.egarch && !row.components)
    error(msg::kRequires, "GARCH with EXP option", "MV=CC/DCC/ADCC/DIAGONAL/Cholesky");
  char suffix[64] = "";
  if (row.components) {
    int64_t variances = OptionGiven(kGarchOptVar) ? OptionInteger(kGarchOptVar) : kVarSimple;
    if (g.egarch && (variances == kVarVARMA || variances == kVarSpillover)) {
      warn(msg::kCannotBeTogether, "EXP", variances == kVarVARMA ? "VARIANCES=VARMA" : "VARIANCES=SPILLOVER");
      g.egarch = 0;
    }
    if (variances == kVarSimple && g.egarch) variances = kVarExponential;
    g.variances = &GARCHINFO::DiagonalVariances;
    switch (variances) {
      case kVarExponential:
        g.variances = &GARCHINFO::EGARCHVariances;
        g.integration = kGarchNotIntegrated;
        std::snprintf(suffix, sizeof suffix, "with E-GARCH Variances");
        break;
      case kVarVARMA:
      case kVarSpillover:
        g.variances = &GARCHINFO::VARMAVariances;
        g.aBlock = kBlockFull;
        if (variances == kVarVARMA) g.bBlock = kBlockFull;
        g.integration = kGarchNotIntegrated;
        std::snprintf(suffix, sizeof suffix, variances == kVarVARMA ? "with VARMA Variances" : "with Spillover Variances");
        break;
      case kVarKoutmos:
        g.variances = &GARCHINFO::EGARCHVariances;
        g.aBlock = kBlockFull;
        g.asymmetric = 1;
        g.egarch = 1;
        g.integration = kGarchNotIntegrated;
        g.guessD = 0.2;
        std::snprintf(suffix, sizeof suffix, "with Koutmos EGARCH Variances");
        break;
      default: break;
    }
  }
  std::snprintf(heading, sizeof heading, row.heading, suffix);
  // An empty suffix leaves no trailing blank in the heading.
  for (size_t k = std::strlen(heading); k > 0 && heading[k - 1] == ' '; --k) heading[k - 1] = '\0';
  g.cSize = BlockSize(g.cBlock, n);
  g.aSize = BlockSize(g.aBlock, n);
  g.bSize = BlockSize(g.bBlock, n);
  g.dSize = BlockSize(g.dBlock, n);
  if (g.mvForm == kFormVECH) g.guessA = 0.1, g.guessB = 0.65;
  switch (g.mvForm) {
    case kFormEWMA: g.nExtra = 1; g.archLags = 1; g.garchLags = 1; break;
    case kFormCC: case kFormCholesky: g.nExtra = n * (n - 1) / 2; break;
    case kFormDCC: g.nExtra = 2; break;
    case kFormADCC: g.nExtra = 3; break;
    default: break;
  }
  switch (g.mvForm) {
    case kFormBEKK: case kFormTBEKK: case kFormDBEKK: g.likelihood = &GARCHINFO::BEKKLikelihood; break;
    case kFormVECH: g.likelihood = &GARCHINFO::VECHLikelihood; break;
    case kFormDiagonal: g.likelihood = &GARCHINFO::MVDiagLikelihood; break;
    case kFormCC: g.likelihood = &GARCHINFO::CCLikelihood; break;
    case kFormDCC: case kFormADCC: g.likelihood = &GARCHINFO::DCCLikelihood; break;
    case kFormCholesky: g.likelihood = &GARCHINFO::CholeskyLikelihood; break;
    default: g.likelihood = &GARCHINFO::StandardLikelihood; break;
  }
  if (g.mvForm == kFormDCC || g.mvForm == kFormADCC) {
    g.dccForm = int32_t(OptionGiven(kGarchOptDcc) ? OptionInteger(kGarchOptDcc) : kDccCov);
    if (OptionGiven(kGarchOptQba)) g.qBarInput = SquareOption(kGarchOptQba, n);
    if (g.dccForm == kDccTes && g.mvForm == kFormADCC) g.dccForm = kDccCov;
    if (g.dccForm == kDccTes) {
      g.nExtra = 0;
      auto* tes = OptionObject<MATRIX>(kGarchOptTes);
      if (tes == nullptr || tes->data == nullptr) error(msg::kArrayNotDimensioned, tes != nullptr ? tes->name : "TES");
      g.dccFixed = static_cast<const double*>(tes->Requires(2, 0));
    }
  }
}

void GarchRun::ReadData() {
  // Mean model: each equation's regressors, the equation's, the card's, a constant or
  // nothing.
  meanTables = static_cast<VARLAG**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(VARLAG*)));
  meanCountOf = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(int64_t)));
  meanFirst = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(long)));
  VARLAG* shared = nullptr;
  int64_t sharedCount = 0;
  if (model == nullptr && equation != nullptr) {
    shared = equation->regressors;
    sharedCount = equation->count > 0 ? equation->count : 0;
  } else if (model == nullptr && OptionInteger(kGarchOptReg) == 1) {
    shared = RegressorCardTable(0, &sharedCount);
  }
  meanRegressors = 0;
  for (long i = 0; i < n; ++i) {
    const EQUATION* own = model != nullptr ? model->EquationAt(i) : nullptr;
    meanTables[i] = own != nullptr ? own->regressors : shared;
    meanCountOf[i] = own != nullptr ? std::max<int64_t>(own->count, 0) : sharedCount;
    if (ect.terms != nullptr) meanTables[i] = nullptr, meanCountOf[i] = ect.count;
    meanFirst[i] = long(meanRegressors);
    meanRegressors += meanCountOf[i];
  }
  g.meanConstants = int16_t(meanRegressors == 0 && OptionInteger(kGarchOptMea) == 1);
  if (OptionInteger(kGarchOptXre) == 1) varianceTable = RegressorCardTable(0, &varianceRegressorCount);
  g.nVarianceRegressors = long(varianceRegressorCount);
}

void GarchRun::SetSample() {
  const ParamEntries entries = ParamRange(1);
  range = RANGE(entries.start, entries.end);
  range.startDefaulted = int16_t(entries.start == kEntryNotGiven);
  range.endDefaulted = int16_t(entries.end == kEntryNotGiven);
  range.open = int16_t(range.startDefaulted || range.endDefaulted);
  auto each = [&](auto&& f) {
    for (long i = 0; i < n; ++i) f(dependents[i], 0L);
    for (long i = 0; i < n; ++i)
      for (int64_t k = 0; meanTables[i] != nullptr && k < meanCountOf[i]; ++k) {
        const VARLAG& x = meanTables[i][k];
        if (x.series != nullptr && (x.series->number == kSeriesMovingAverage || x.series->number == kSeriesGARCHVariance)) continue;
        if (LaggedData(x.series, x.lag) != nullptr) f(x.series, long(x.lag));
      }
    for (int64_t k = 0; k < varianceRegressorCount; ++k)
      if (LaggedData(varianceTable[k].series, varianceTable[k].lag) != nullptr)
        f(varianceTable[k].series, long(varianceTable[k].lag));
  };
  auto refine = [&](SERIES* s, long lag) { range.RefineFromSeriesLag(s, lag); };
  auto mark = [&](SERIES* s, long lag) { range.SMPLRefineFromSeriesLag(s, lag); };
  each(refine);
  if (ect.terms != nullptr) ect.EachInput(dependents, n, refine);
  range.Validate();
  range.SMPLSetFromFRML(nullptr);
  each(mark);
  if (ect.terms != nullptr) ect.EachInput(dependents, n, mark);
  ReadRobustSettings(&robust, &range, kGarchOptRob, kGarchOptLag, kGarchOptLwi, kGarchOptLwf, kGarchOptDam,
                   kGarchOptClu);
  range.Validate();
  // The recursion needs an unbroken run: masked ends shorten it, a hole is refused.
  while (range.start <= range.end && !range.InSample(range.start)) ++range.start;
  while (range.end >= range.start && !range.InSample(range.end)) --range.end;
  int64_t usable = 0;
  for (int64_t t = range.start; t <= range.end; ++t) usable += range.InSample(t) ? 1 : 0;
  const int64_t span = range.end - range.start + 1;
  if (span <= 0) error(msg::kNoUsableEntries);
  if (usable != span) {
    char text[96];
    std::snprintf(text, sizeof text, "GARCH (%lld usable of %lld entries)", (long long)usable, (long long)span);
    error(msg::kCannotSkipEntries, text);
  }
  range.smpl = nullptr;
  g.range = range;
}

void GarchRun::LayOut() {
  PlaceCoefficients();
  LabelCoefficients();
  BindData();
  PrepareHooks();
  g.Allocate();
}

// Where each block of coefficients starts, and the record sized to hold them.
void GarchRun::PlaceCoefficients() {
  g.nMeanCoeffs = g.meanConstants ? n : long(meanRegressors);
  g.meanStart = 0;
  g.cStart = g.nMeanCoeffs;
  g.aStart = g.cStart + g.cSize;
  g.bStart = g.aStart + g.archLags * g.aSize;
  g.dStart = g.bStart + g.garchLags * g.bSize;
  g.xStart = g.dStart + (g.asymmetric ? g.archLags * g.dSize : 0);
  g.extraStart = g.xStart + g.nVarianceRegressors * g.cSize;
  const long afterExtra = g.extraStart + g.nExtra;
  g.parmsStart = afterExtra + (g.shapeIsFree ? 1 : 0);
  g.nFree = g.parmsStart + g.nParmsetCoeffs;
  g.shapeIndex = g.shapeIsFree ? afterExtra : shapeFixed ? g.nFree : -1;
  g.nVarianceCoeffs = g.parmsStart - g.nMeanCoeffs;
  rows = g.nFree + (shapeFixed ? 1 : 0);

  // A fixed shape is the record's one extra coefficient: in %BETASYS, not in %BETA.
  r.NReg = g.nFree;
  r.SetupBlocks(shapeFixed ? 1 : 0);
  std::fill(r.Coefficients, r.Coefficients + rows, 0.0);
  std::fill(r.CrossProducts, r.CrossProducts + PackedSize(rows), 0.0);
  for (long i = 0; i < rows; ++i) r.DataPointers[i] = nullptr;
}

// Labels, block by block.
void GarchRun::LabelCoefficients() {
  REGLABEL* labels = r.Labels;
  if (g.meanConstants) {
    for (long i = 0; i < n; ++i) std::snprintf(labels[i], kRegressorLabelBytes, "Mean(%s)", dependents[i]->name);
  } else {
    for (long i = 0; i < n; ++i) {
      if (ect.terms != nullptr) {
        for (long k = 0; k < ect.count; ++k) ect.Label(k, labels[meanFirst[i] + k]);
      } else if (meanCountOf[i] > 0) {
        RegressorLabels(meanTables[i], long(meanCountOf[i]), labels + meanFirst[i]);
      }
    }
  }
  BuildLabels(labels + g.cStart, n, 0, g.cBlock, "C");
  BuildLabels(labels + g.aStart, n, g.archLags, g.aBlock, "A");
  BuildLabels(labels + g.bStart, n, g.garchLags, g.bBlock, "B");
  if (g.asymmetric) BuildLabels(labels + g.dStart, n, g.archLags, g.dBlock, "D");
  for (long k = 0; k < g.nVarianceRegressors; ++k) {
    REGLABEL own[1];
    RegressorLabels(varianceTable + k, 1, own);
    BuildLabels(labels + g.xStart + k * g.cSize, n, 0, g.cBlock, own[0]);
  }
  for (long i = 1, k = 0; i < n && (g.mvForm == kFormCC || g.mvForm == kFormCholesky); ++i)
    for (long j = 0; j < i; ++j, ++k)
      std::snprintf(labels[g.extraStart + k], kRegressorLabelBytes, "%s(%ld,%ld)", g.mvForm == kFormCC ? "R" : "F", i + 1, j + 1);
  if (g.mvForm == kFormDCC && g.nExtra == 2) {
    std::snprintf(labels[g.extraStart], kRegressorLabelBytes, "DCC(A)");
    std::snprintf(labels[g.extraStart + 1], kRegressorLabelBytes, "DCC(B)");
  }
  if (g.mvForm == kFormEWMA) std::snprintf(labels[g.extraStart], kRegressorLabelBytes, "Alpha");
  for (long k = 0; k < 3 && g.mvForm == kFormADCC; ++k)
    std::snprintf(labels[g.extraStart + k], kRegressorLabelBytes, "DCC(%ld)", k + 1);
  const char* shapeLabel = g.distribution == kGarchGED ? "Shape(GED)" : "Shape(t degrees)";
  if (g.shapeIndex >= 0) std::snprintf(labels[g.shapeIndex], kRegressorLabelBytes, "%s", shapeLabel);
  // The parameter set's labels and current values, from its first position on.
  if (g.nParmsetCoeffs > 0) {
    long position = g.parmsStart;
    NLParmInsert(&parms, &r, position);
  }
}

// Data pointers, fixed once: the likelihoods allocate nothing.
void GarchRun::BindData() {
  g.depData = static_cast<const double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  // An error-correction model is fitted in differences.
  for (long i = 0; i < n; ++i)
    g.depData[i] = ect.terms != nullptr ? GarchErrorCorrection::Differences(dependents[i], range)
                                        : LaggedData(dependents[i], 0);
  double** ectValues = nullptr;
  if (ect.terms != nullptr) {
    ectValues = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(ect.count + 1), sizeof(double*)));
    for (long k = 0; k < ect.count; ++k) ectValues[k] = ect.Values(k, range);
  }
  BindMeanRegressors(ectValues);
  if (g.nVarianceRegressors > 0) {
    g.varianceRegressors = static_cast<const double**>(EMemoryManager::AllocTemp(uint64_t(g.nVarianceRegressors), sizeof(double*)));
    for (long k = 0; k < g.nVarianceRegressors; ++k)
      g.varianceRegressors[k] = LaggedData(varianceTable[k].series, varianceTable[k].lag);
  }
}

// The user's formulas for the start, the adjustments and the density, as hooks.
void GarchRun::PrepareHooks() {
  formulas.start = PreparedFormula(kGarchOptSta);
  formulas.hAdjust = PreparedFormula(kGarchOptHad);
  formulas.uAdjust = PreparedFormula(kGarchOptUad);
  formulas.first = range.start;
  g.hooks.data = &formulas;
  if (formulas.start != nullptr) g.hooks.start = GarchRunStart;
  if (formulas.hAdjust != nullptr) g.hooks.hAdjust = GarchRunHAdjust;
  if (formulas.uAdjust != nullptr) g.hooks.uAdjust = GarchRunUAdjust;
  if (g.nParmsetCoeffs > 0) {
    formulas.parms = &parms;
    g.hooks.storeParameters = GarchStoreParameters;
  }
  if (formulas.density.function != nullptr) g.hooks.density = GarchUserLogDensity;
}

// Each variable's mean regressors: data, a constant, or the lagged residual or variance
// placeholders; an error-correction model's mean holds its error-correction terms.
void GarchRun::BindMeanRegressors(double** ectValues) {
  if (meanRegressors <= 0) return;
  g.meanCounts = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(long)));
  g.meanRegressors = static_cast<GarchRegressor**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(GarchRegressor*)));
  for (long i = 0; i < n; ++i) {
    const VARLAG* table = meanTables[i];
    g.meanCounts[i] = long(meanCountOf[i]);
    if (ectValues != nullptr) {
      g.meanRegressors[i] = static_cast<GarchRegressor*>(EMemoryManager::AllocTemp(uint64_t(ect.count + 1), sizeof(GarchRegressor)));
      for (long k = 0; k < ect.count; ++k) g.meanRegressors[i][k] = GarchRegressor{ectValues[k], 0, kMeanData};
      continue;
    }
    g.meanRegressors[i] = static_cast<GarchRegressor*>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(meanCountOf[i], 1)), sizeof(GarchRegressor)));
    for (int64_t k = 0; k < meanCountOf[i]; ++k) {
      GarchRegressor& x = g.meanRegressors[i][k];
      x = GarchRegressor{};
      x.lag = table[k].lag;
      const SERIES* series = table[k].series;
      // The placeholders: the first variable's lagged residual, the lagged variance.
      if (series != nullptr && series->number == kSeriesMovingAverage) {
        x.kind = kMeanLaggedResidual;
      } else if (series != nullptr && series->number == kSeriesGARCHVariance) {
        x.kind = kMeanLaggedVariance;
      } else {
        x.data = LaggedData(table[k].series, table[k].lag);
        x.kind = x.data == nullptr ? kMeanConstant : kMeanData;
      }
      if (x.kind != kMeanData && x.kind != kMeanConstant && x.lag < 1)
        error(msg::kRequires, "%MVGAVGE and %GARCHV", "a lag of at least 1");
      if (x.kind != kMeanData && x.kind != kMeanConstant) g.residualLead = std::max(g.residualLead, long(x.lag));
    }
  }
}

// Least squares for each variable's mean, three passes: lagged residuals come from the
// pass before (zero in the first), lagged variances are zero. The residuals give Sigma.
void GarchRun::MeanStartValues() {
  double* b = r.Coefficients;
  const int64_t first = range.start, last = range.end;
  for (int pass = 0; pass < 3; ++pass) {
    for (long i = 0; i < n; ++i) {
      double* u = g.residSeries[i];
      if (g.meanConstants) {
        double sum = 0;
        for (int64_t t = first; t <= last; ++t) sum += g.depData[i][t];
        b[g.meanStart + i] = sum / double(last - first + 1);
        for (int64_t t = first; t <= last; ++t) u[t] = g.depData[i][t] - b[g.meanStart + i];
      } else if (meanCountOf[i] > 0) {
        const long k = long(meanCountOf[i]);
        double* xx = TempDoubles(PackedSize(k));
        double* xy = TempDoubles(k);
        double* x = TempDoubles(k);
        double* fitted = TempDoubles(long(last - first + 1));
        auto row = [&](int64_t t) {
          for (long j = 0; j < k; ++j) {
            const GarchRegressor& reg = g.meanRegressors[i][j];
            switch (reg.kind) {
              case kMeanConstant: x[j] = 1.0; break;
              case kMeanLaggedResidual: x[j] = g.residSeries[0][t - reg.lag]; break;
              case kMeanLaggedVariance: x[j] = 0; break;
              default: x[j] = reg.data[t]; break;
            }
          }
        };
        for (int64_t t = first; t <= last; ++t) {
          row(t);
          for (long j = 0; j < k; ++j) {
            xy[j] += x[j] * g.depData[i][t];
            for (long l = 0; l <= j; ++l) xx[j * (j + 1) / 2 + l] += x[j] * x[l];
          }
        }
        symalg(xx, k, SYMALG_INVERSE, nullptr, nullptr);
        double* beta = b + g.meanStart + meanFirst[i];
        for (long j = 0; j < k; ++j) {
          beta[j] = 0;
          for (long l = 0; l < k; ++l) beta[j] += xx[PackedIndex(j, l)] * xy[l];
        }
        // The fit first, then the residuals: a lagged residual reads this pass's values.
        for (int64_t t = first; t <= last; ++t) {
          row(t);
          double fit = 0;
          for (long j = 0; j < k; ++j) fit += beta[j] * x[j];
          fitted[t - first] = fit;
        }
        for (int64_t t = first; t <= last; ++t) u[t] = g.depData[i][t] - fitted[t - first];
      } else {
        for (int64_t t = first; t <= last; ++t) u[t] = g.depData[i][t];
      }
    }
  }
}

void GarchRun::StartValues() {
  double* b = r.Coefficients;
  const int64_t first = range.start, last = range.end;
  MeanStartValues();
  // Sigma: the uncentred mean of u u' over the range, or PRESAMPLE.
  const double count = double(last - first + 1);
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (int64_t t = first; t <= last; ++t) s += g.residSeries[i][t] * g.residSeries[j][t];
      g.presample[i * (i + 1) / 2 + j] = s / count;
    }
  if (const double* given = SquareOption(kGarchOptPre, n)) std::copy(given, given + g.nPacked, g.presample);

  const double a = g.guessA, bb = g.guessB;
  const long m = g.nPacked;
  double* scaled = TempDoubles(m);
  for (long p = 0; p < m; ++p) scaled[p] = (1 - a - bb) * g.presample[p];
  if (g.cBlock == kBlockLower) symalg(scaled, n, SYMALG_FACTOR, nullptr, nullptr);
  for (long i = 0; i < g.cSize; ++i) {
    double c = g.cBlock == kBlockDiagonal ? scaled[i * (i + 3) / 2] : scaled[i];
    if (g.egarch && g.cBlock == kBlockDiagonal) c = std::log((1 - bb) * g.presample[i * (i + 3) / 2]);
    if (g.integration == kGarchNoDrift) c = 0;
    b[g.cStart + i] = c;
  }
  // The extra coefficients: correlations and loadings from Sigma, DCC 0.1 and 0.8.
  if (g.mvForm == kFormCC || g.mvForm == kFormCholesky) {
    double* L = TempDoubles(m);
    std::copy(g.presample, g.presample + m, L);
    symalg(L, n, SYMALG_FACTOR, nullptr, nullptr);
    for (long i = 1, k = 0; i < n; ++i)
      for (long j = 0; j < i; ++j, ++k) {
        const double sij = g.presample[i * (i + 1) / 2 + j];
        b[g.extraStart + k] = g.mvForm == kFormCC
                                  ? sij / std::sqrt(g.presample[i * (i + 3) / 2] * g.presample[j * (j + 3) / 2])
                                  : L[i * (i + 1) / 2 + j] / L[i * (i + 3) / 2];
      }
  }
  if (g.mvForm == kFormDCC && g.nExtra == 2) b[g.extraStart] = 0.1, b[g.extraStart + 1] = 0.8;
  if (g.mvForm == kFormEWMA) b[g.extraStart] = 0.1;
  if (g.mvForm == kFormADCC) b[g.extraStart] = 0.1, b[g.extraStart + 1] = 0.8, b[g.extraStart + 2] = 0;
  if (g.archLags > 0) g.InitializePattern(b + g.aStart, g.aBlock, g.aSize, g.archLags, a);
  if (g.garchLags > 0) g.InitializePattern(b + g.bStart, g.bBlock, g.bSize, g.garchLags, bb);
  if (g.asymmetric && g.archLags > 0) g.InitializePattern(b + g.dStart, g.dBlock, g.dSize, g.archLags, g.guessD);
  if (g.shapeIsFree) b[g.shapeIndex] = 5;
  if (shapeFixed) b[g.shapeIndex] = fixedShape;
  g.shape = g.shapeIndex >= 0 ? b + g.shapeIndex : nullptr;
  if (OptionGiven(kGarchOptIni)) {
    auto* ini = OptionObject<MATRIX>(kGarchOptIni);
    if (ini == nullptr) error(msg::kArrayUnusable);
    if (ini->data == nullptr) error(msg::kArrayNotDimensioned, ini->name);
    const int64_t size = ini->rows * (ini->columns > 0 ? ini->columns : 1);
    const auto* v = static_cast<const double*>(ini->data);
    for (long i = 0; i < g.nFree && i < size; ++i) b[i] = v[i];
  }
}

void GarchRun::Estimate() {
  NONLININFO& nl = g.nonlin;
  nl.CopySettings(baseNonlin);
  nl.trace = int16_t(OptionInteger(kGarchOptTra) == 1);
  nl.negated = 1;
  const double cvcrit = OptionReal(kGarchOptCvc, missing);
  if (OptionGiven(kGarchOptCvc) && !IsMissing(cvcrit)) nl.cvcrit = cvcrit;
  if (OptionGiven(kGarchOptSub)) nl.subiterations = int16_t(Clamped(kGarchOptSub, 30, 0));
  const int64_t iterations = Clamped(kGarchOptIte, 200, -32768);
  const int64_t piters = Clamped(kGarchOptPit, 0, 0);
  if (piters > 0) {
    stages[stageCount] = StageOf(kGarchOptPme, 3);
    limits[stageCount++] = piters;
  }
  stages[stageCount] = StageOf(kGarchOptMet, 2);
  limits[stageCount++] = iterations;
  if (stages[stageCount - 1] != kStageEvaluate) RequireEntries((range.end - range.start + 1) * n, g.nFree);
  if (OptionGiven(kGarchOptHes) && stages[stageCount - 1] == kStageBFGS) {
    g.startHessian = SquareOption(kGarchOptHes, g.nFree);
  }

  OptimiserSetup(&nl, g.nFree);
  std::copy(r.Coefficients, r.Coefficients + g.nFree, nl.coeffs);
  OptimiserStage list[2];
  for (int s = 0; s < stageCount; ++s) list[s] = {stages[s], limits[s]};
  OptimiserProblem problem;
  problem.objective = GARCHINFO::StaticLikelihood;
  problem.gradient = GARCHINFO::Gradient;
  problem.user = &g;
  problem.temperature = OptionReal(kGarchOptT0, 0);
  if (HasConstraints()) {
    // BHHH becomes the constrained BFGS; the search methods keep to feasible points.
    GarchConstraintBinding(parms, g.nFree, &constraintView);
    BindConstraints(problem, constrained, &constraintView, GarchConstraintValues, GARCHINFO::StaticLikelihood, &g,
                    Held(baseNonlin).penalty);
    formulas.constraintView = &constraintView;
    formulas.constrained = &constrained;
    problem.objective = FeasibleLikelihood;
  }
  {
    EvalTimeScope time;
    RunOptimiserStages(&nl, list, stageCount, problem);
    if (nl.method == kMethodBHHH && nl.status == kStatusConverged) g.FinishBHHH(nl.coeffs);
  }
  std::copy(nl.coeffs, nl.coeffs + g.nFree, r.Coefficients);
}

void GarchRun::Covariance() {
  NONLININFO& nl = g.nonlin;
  const long k = g.nFree;
  const int32_t method = nl.method;
  const bool climbing = method == kMethodBFGS || method == kMethodBFGSInequalities || method == kMethodBHHH ||
                        method == kMethodGaussNewton || method == kMethodNewtonRaphson;
  // A climb that took no iteration formed no inverse Hessian: nothing to report.
  covarianceValid = climbing && nl.iterations >= 1;
  if (!covarianceValid) return;
  // After BFGS the inverse Hessian at the estimates replaces the update, which depends on
  // the path and the criterion; it is the centre of what follows, and of a robust sandwich
  // after BHHH too, around whose outer product the sandwich would give it back.
  if (method == kMethodBFGS || method == kMethodBFGSInequalities || (method == kMethodBHHH && robust.given)) {
    EvalTimeScope time;
    covarianceValid = g.HessianCovariance(r.Coefficients, nl.hinv) >= 0;
    if (!covarianceValid) return;
    WarnUnidentified(r.Labels, nl.hinv, k);
  }
  // The fixed shape's row and column stay zero.
  std::copy(nl.hinv, nl.hinv + PackedSize(k), r.CrossProducts);
  if (HasConstraints()) {
    // Projected on the constraints active at the estimates.
    FindActiveSet(&constraintView, r.Coefficients, constrained);
    RestrictionNormals(&constraintView, r.Coefficients, constrained);
    NLParmRestrictedCovarianceMatrix(r.CrossProducts, nl.hinv, &constraintView);
  }
  if (robust.given) {
    // The sandwich over the per-entry derivatives at the estimates, the inverse Hessian
    // as the outer matrix.
    {
      EvalTimeScope time;
      g.derivatives(r.Coefficients, -1, FALSE, FALSE, nullptr, &g);
    }
    r.Range = range;
    r.Extractor = LinearExtractorOver(range);
    r.Extractor.count = k;
    r.Extractor.data = g.obsGradient;
    double* ones = TempDoubles(long(range.end + 1));
    std::fill(ones + range.start, ones + range.end + 1, 1.0);
    ScoreRobustCovariance(&r, robust, r.CrossProducts, k, ones, range);
  }
  if (g.integration != kGarchNotIntegrated && g.garchLags + g.archLags > 0) {
    // V -> J V J': the restricted coefficient is minus the sum of the others it depends on.
    std::vector<double> J(size_t(k * k), 0.0), V(size_t(k * k)), JV(size_t(k * k), 0.0);
    for (long i = 0; i < k; ++i) J[size_t(i * k + i)] = 1;
    const long positions = g.bBlock == kBlockDiagonal ? g.nVar : g.nPacked;
    for (long p = 0; p < positions; ++p) {
      const long restricted = g.archLags > 0 ? g.aStart + (g.archLags - 1) * g.aSize + p
                                             : g.bStart + (g.garchLags - 1) * g.bSize + p;
      J[size_t(restricted * k + restricted)] = 0;
      for (long j = 0; j < g.archLags; ++j)
        if (g.aStart + j * g.aSize + p != restricted) J[size_t(restricted * k + g.aStart + j * g.aSize + p)] = -1;
      for (long j = 0; j < g.garchLags; ++j)
        if (g.bStart + j * g.bSize + p != restricted) J[size_t(restricted * k + g.bStart + j * g.bSize + p)] = -1;
    }
    for (long i = 0; i < k; ++i)
      for (long j = 0; j < k; ++j) V[size_t(i * k + j)] = r.CrossProducts[PackedIndex(i, j)];
    for (long i = 0; i < k; ++i)
      for (long j = 0; j < k; ++j)
        for (long l = 0; l < k; ++l) JV[size_t(i * k + j)] += J[size_t(i * k + l)] * V[size_t(l * k + j)];
    for (long i = 0; i < k; ++i)
      for (long j = 0; j <= i; ++j) {
        double s = 0;
        for (long l = 0; l < k; ++l) s += JV[size_t(i * k + l)] * J[size_t(j * k + l)];
        r.CrossProducts[i * (i + 1) / 2 + j] = s;
      }
  }
}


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
double* OutputSeries(int slot, const RANGEINFO& range) {
  if (!OptionGiven(slot)) return nullptr;
  SERIES* s = OptionObject<SERIES>(slot);
  if (s == nullptr) return nullptr;
  ReserveSeries(s, range);
  return WriteSeries(s, range);
}

// The final evaluation refreshes every per-entry output; false where the final point
// cannot be evaluated (its per-entry values are then not reported).
bool GarchRun::FinalEvaluation() {
  g.hSeriesData = OutputSeries(kGarchOptHse, range);
  g.residsData = OutputSeries(kGarchOptRes, range);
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
  ending.print = OptionInteger(kGarchOptPri) == 1 && lastStage != kStageEvaluate ? TRUE : FALSE;
  ending.title = OptionText(kGarchOptTit);
  ending.model = heading;
  ending.method = OptimiserMethodName(nl.method);
  ending.optimiser = &nl;
  ending.sayUnconverged = lastStage != kStageEvaluate;
  ending.binding = HasConstraints() ? &constraintView : nullptr;  // %LAGRANGE
  ending.covarianceNote = true;
  ending.range = &range;
  ending.statistics = kLikelihoodRows | kStatsLogL;
  ending.printCovariance = OptionInteger(kGarchOptVcv) == 1 ? TRUE : FALSE;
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
  if (OptionGiven(kGarchOptStd)) {
    auto* targets = OptionObject<MATRIX>(kGarchOptStd);
    if (targets != nullptr) {
      auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(targets, n, 1));
      const long m = g.nPacked;
      const bool eigen = OptionInteger(kGarchOptFac) == 2;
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
  if (OptionGiven(kGarchOptVec)) {
    auto* hash = OptionObject<HASH>(kGarchOptVec);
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
  auto writeSeries = [&](int slot, long rows, long cols, long count, auto&& value) {
    if (!OptionGiven(slot)) return;
    auto* targets = OptionObject<MATRIX>(slot);
    if (targets == nullptr) return;
    auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(targets, rows, cols));
    std::vector<double> v(size_t(range.end + 1), missing);
    for (long k = 0; k < count; ++k) {
      if (series[k] == nullptr) continue;
      for (int64_t t = range.start; t <= range.end; ++t) v[size_t(t)] = computed ? value(k, t) : missing;
      SeriesRewrite(series[k], v.data(), range);
    }
  };
  writeSeries(kGarchOptRse, n, 1, n, [&](long k, int64_t t) { return g.residSeries[k][t]; });
  writeSeries(kGarchOptMvh, n, n, g.nPacked, [&](long k, int64_t t) { return g.varianceCopy[t * g.nPacked + k]; });
  // RVECTORS and HMATRICES: per entry an n-vector of residuals and the n x n H(t) (packed
  // H when the entries are symmetric, else every element, by columns).
  auto writeArrays = [&](int slot, long cols, auto&& element) {
    if (!OptionGiven(slot)) return;
    SERIES* target = OptionObject<SERIES>(slot);
    if (target == nullptr) return;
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
  writeArrays(kGarchOptRve, 1, [&](long i, long, int64_t t) { return g.residSeries[i][t]; });
  writeArrays(kGarchOptHma, n, [&](long i, long j, int64_t t) {
    return g.varianceCopy[t * g.nPacked + (i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i)];
  });
  if (OptionGiven(kGarchOptLik)) {
    SERIES* s = OptionObject<SERIES>(kGarchOptLik);
    if (s != nullptr) SeriesRewrite(s, computed ? g.obsLogL : nullptr, range);
  }
  // DER: the per-entry derivatives of the last gradient, for the climbing methods.
  if (OptionGiven(kGarchOptDer) && covarianceValid) {
    auto* der = OptionObject<MATRIX>(kGarchOptDer);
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
  } else if (OptionGiven(kGarchOptSha)) {
    SetResultNumber("%SHAPE", OptionReal(kGarchOptSha, missing));
  }
  SetResultNumber("%NREGMEAN", double(g.nMeanCoeffs));
}

}  // namespace

void GARCHInstruction() {
  GarchRun run;
  run.ReadModel();
  run.ReadData();
  run.SetSample();
  run.LayOut();
  run.StartValues();
  run.Estimate();
  run.Covariance();
  run.ReportAndStore();
}

}  // namespace zota
