// SUR: a system of linear equations estimated jointly. The equations come from cards or a
// model; their distinct variables are read once into one cross-product matrix, from which
// every pass of the estimate forms its normal equations. CREATE evaluates the system at
// the last regression's coefficients, SET only lays the system out.
#include "instructions/systems/system_instructions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/systems/linear_system_loop.h"
#include "estimators/systems/sur_system.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/systems/sur_instruments.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/tables/option_table.h"
#include "language/types/type_table.h"
#include "language/workspace/cross_moment.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "language/workspace/variable_factory.h"
#include "numerics/optimisers/cross_products.h"
#include "reports/covariance_report.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// What the handler keeps of each equation beside the estimator's record.
struct SUREQUATION {
  EQUATION* equation = nullptr;
  SERIES* dependent = nullptr;
  SERIES* residualTarget = nullptr;
  SERIES* coefficientTarget = nullptr;
  const VARLAG* regressors = nullptr;
  long count = 0;
};

template <typename T>
T* TempArray(long n) {
  auto* p = static_cast<T*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(T)));
  std::memset(static_cast<void*>(p), 0, sizeof(T) * size_t(n > 0 ? n : 1));
  return p;
}

long VariableNumber(const VARLAG* table, long n, const VARLAG& v) {
  for (long i = 0; i < n; ++i)
    if (table[i].series == v.series && table[i].lag == v.lag) return i;
  return -1;
}

// The equations, from the model or one card each.
SUREQUATION* ReadEquations(MODEL* model, long neqn, SERIES** resTargets) {
  auto* eqs = TempArray<SUREQUATION>(neqn);
  static const ETYPECODE cardTemplate[] = {kTypeEquation, argtype::kSeriesRealNew,
                                           argtype::kSeriesRealNew, 0};
  for (long k = 0; k < neqn; ++k) {
    SUREQUATION& q = eqs[k];
    SERIES* cardResiduals = nullptr;
    if (model != nullptr) {
      if (model->entries[k].formula != 0) error(msg::kNeedsLinearEquations, "SUR");
      q.equation = model->EquationAt(k);
    } else {
      int64_t values[4] = {};
      ETYPECODE types[4] = {};
      SuppCardTemplate(k, cardTemplate, values, types);
      q.equation = reinterpret_cast<EQUATION*>(values[0]);
      if (q.equation == EQUATION::kNotGiven) q.equation = nullptr;
      if (types[1] != 0) cardResiduals = reinterpret_cast<SERIES*>(values[1]);
      if (types[2] != 0) q.coefficientTarget = reinterpret_cast<SERIES*>(values[2]);
    }
    if (q.equation == nullptr) error(msg::kSupplementaryFieldMissing, "equation", 1);
    q.equation->UseCheck(false);
    q.dependent = q.equation->dependent;
    if (q.dependent == nullptr) ArgumentMissing("SUR", "dependent variable");
    q.regressors = q.equation->regressors;
    q.count = long(q.equation->count);
    q.residualTarget = resTargets != nullptr ? resTargets[k] : cardResiduals;
    if (q.coefficientTarget == SeriesNotGiven()) q.coefficientTarget = nullptr;
    if (q.residualTarget == SeriesNotGiven()) q.residualTarget = nullptr;
  }
  return eqs;
}

// The shared positions: parameters 5 onward (ranges "a TO b" expanded), else EQU; null
// when neither is given. length receives the list's length.
const int64_t* SharedPositions(long* length) {
  *length = 0;
  const long count = ParamCount();
  if (count >= 5) {
    auto* items = TempArray<int64_t>(count - 4);
    for (long i = 5; i <= count; ++i)
      items[i - 5] = ParamInteger(i, kEntryNotGiven);
    return TOListExpand(kTypeInteger, items, count - 4, length, FALSE);
  }
  auto* equ = OptionObject<MATRIX>(kSurOptEqu);
  if (equ == nullptr) return nullptr;
  if (equ->data == nullptr) error(msg::kArrayNotDimensioned, equ->name);
  *length = long(equ->rows == 1 ? std::max<int64_t>(equ->columns, 1) : equ->rows);
  return static_cast<const int64_t*>(equ->data);
}

// Coefficient numbers of the slots; returns K.
long NumberCoefficients(const SUREQUATION* eqs, long neqn, long* slotCoefficient) {
  long smallest = eqs[0].count, largest = eqs[0].count;
  for (long e = 1; e < neqn; ++e) {
    smallest = std::min(smallest, eqs[e].count);
    largest = std::max(largest, eqs[e].count);
  }
  long listLength = 0;
  const int64_t* list = SharedPositions(&listLength);
  long next = 0;
  long slot = 0;
  if (list != nullptr) {
    // Shared numbers go to the positions in increasing order, the others follow the list.
    auto* shared = TempArray<long>(largest);
    long sharedNext = 0;
    for (long j = 1; j <= largest; ++j) {
      shared[j - 1] = -1;
      for (long i = 0; i < listLength; ++i)
        if (list[i] == j) {
          shared[j - 1] = sharedNext++;
          break;
        }
    }
    next = listLength;
    for (long e = 0; e < neqn; ++e)
      for (long j = 0; j < eqs[e].count; ++j, ++slot)
        slotCoefficient[slot] = shared[j] >= 0 ? shared[j] : next++;
  } else if (ParamGiven(4)) {
    next = smallest;
    for (long e = 0; e < neqn; ++e)
      for (long j = 0; j < eqs[e].count; ++j, ++slot)
        slotCoefficient[slot] = j < smallest ? j : next++;
  } else {
    for (long e = 0; e < neqn; ++e)
      for (long j = 0; j < eqs[e].count; ++j, ++slot) slotCoefficient[slot] = next++;
  }
  return next;
}

// Labels and table in coefficient order (a later slot of a coefficient wins), so that the
// saved regression's arrays line up with its K coefficients.
void CoefficientOrder(REGRESSIONINFO& r, const long* slotCoefficient, long S, long K) {
  auto* labels = TempArray<REGLABEL>(K);
  auto* table = TempArray<VARLAG>(K);
  auto* pointers = TempArray<double*>(K);
  for (long s = 0; s < S; ++s) {
    const long c = slotCoefficient[s];
    std::memcpy(labels[c], r.Labels[s], sizeof(REGLABEL));
    table[c] = r.Table[s];
    pointers[c] = r.DataPointers[s];
  }
  std::memcpy(r.Labels, labels, sizeof(REGLABEL) * size_t(K));
  std::memcpy(r.Table, table, sizeof(VARLAG) * size_t(K));
  std::memcpy(r.DataPointers, pointers, sizeof(double*) * size_t(K));
}

// What the steps of one SUR pass on to each other: the switches, the system's layout, its
// sample and record, and the estimator's settings and result.
struct SurRun {
  bool ivFlag = false;
  bool create = false;
  bool setOnly = false;
  bool fromCMom = false;
  MODEL* model = nullptr;
  long neqn = 0;
  SUREQUATION* eqs = nullptr;
  long S = 0;
  long largest = 0;
  VARLAG* variables = nullptr;
  long V = 0;
  SURINFO sys;
  RANGE range;
  long K = 0;
  REGRESSIONINFO r;
  LINSYSSETTINGS settings;
  double* work = nullptr;
  double** coefficientData = nullptr;
  EXTRACTFUNC sample;
  EXTRACTFUNC variableExtract;
  SURGMMWEIGHTING gmmWeighting;
  double** lateTargets = nullptr;
  LINSYSRESULT result;

  // The switches that choose what SUR does; instruments must have been set.
  void ReadSettings();
  // The equations, and the distinct variables: each equation's dependent, then its
  // regressors.
  void LayOutEquations();
  // The sample every variable (and instrument) covers, and the coefficients' numbering.
  void SetSample();
  // The regression record, laid out for the S slots.
  void SetupRecord();
  // SET: nothing is estimated; the saved copy shows zero coefficients.
  void SaveLayoutOnly();
  // What CREATE and CMOMENT start from, the residual targets made ready, and the
  // convergence settings.
  void CheckSources();
  // The variables' data, and the data pointers of each equation's slots.
  void SetupData();
  // The robust covariance's settings, then the cross products the passes start from.
  void SetupCrossProducts();
  // Where each equation's residuals go, and a given residual covariance.
  void SetupResiduals();
  // The passes, then the record that reports and saves the system.
  void EstimateSystem();
  // The report: the system's block, then one block per equation with its results.
  void ReportSystem();
  void EquationTables(REGOUT& out);
  // The covariance matrices, the model's and the last regression's results.
  void SaveResults();
};

void SurRun::ReadSettings() {
  ivFlag = OptionInteger(kSurOptIns) == 1;
  create = OptionInteger(kSurOptCre) == 1;
  setOnly = OptionInteger(kSurOptSet) == 1;
  fromCMom = OptionInteger(kSurOptCmo) == 1;
  if (ivFlag && NumberInstruments == 0) error(msg::kNoInstruments);
}

void SurRun::LayOutEquations() {
  model = OptionObject<MODEL>(kSurOptMod);
  neqn = 0;
  if (model != nullptr) {
    neqn = long(model->n);
  } else {
    if (!ParamGiven(1)) ArgumentMissing("SUR", "equations");
    const int64_t n = ParamInteger(1, 0);
    if (n < 1) ArgumentOutOfRange("equations", double(n), ">0");
    neqn = long(n);
  }
  if (neqn < 1) ArgumentOutOfRange("equations", double(neqn), ">0");
  SERIES** resTargets = nullptr;
  if (auto* res = OptionObject<MATRIX>(kSurOptRes); res != nullptr)
    resTargets = reinterpret_cast<SERIES**>(MatrixSeriesHandles(res, neqn, 1));
  eqs = ReadEquations(model, neqn, resTargets);
  S = 0;
  largest = 0;
  for (long e = 0; e < neqn; ++e) {
    S += eqs[e].count;
    largest = std::max(largest, eqs[e].count);
  }

  // The distinct variables: each equation's dependent, then its regressors.
  variables = TempArray<VARLAG>(S + neqn);
  V = 0;
  auto add = [&](const VARLAG& v) {
    long i = VariableNumber(variables, V, v);
    if (i < 0) {
      variables[V] = v;
      i = V++;
    }
    return i;
  };
  sys.nEquations = neqn;
  sys.nSlots = S;
  sys.slotVariable = TempArray<long>(S);
  sys.slotCoefficient = TempArray<long>(S);
  sys.equations = TempArray<SUREQINFO>(neqn);
  for (long e = 0, slot = 0; e < neqn; ++e) {
    sys.equations[e].dependentVariable = add(VARLAG{eqs[e].dependent, 0});
    for (long j = 0; j < eqs[e].count; ++j, ++slot) sys.slotVariable[slot] = add(eqs[e].regressors[j]);
  }
  sys.nVariables = V;
}

void SurRun::SetSample() {
  const ParamEntries entries = ParamRange(2);
  range = RANGE(entries.start, entries.end);
  range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
  for (long i = 0; i < V; ++i) range.RefineFromSeriesLag(variables[i].series, long(variables[i].lag));
  if (ivFlag)
    for (int64_t i = 0; i < NumberInstruments; ++i)
      range.RefineFromSeriesLag(InstrumentTable[i].series, long(InstrumentTable[i].lag));
  range.Validate();
  range.SMPLSetFromFRML(OptionObject<int64_t>(kSurOptSmp));
  if (OptionGiven(kSurOptSpr))
    range.spread = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kSurOptSpr),
                                          kSmplDropNonPositive);
  if (OptionGiven(kSurOptWei))
    range.weights = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kSurOptWei),
                                           kSmplDropNegative);
  for (long i = 0; i < V; ++i)
    range.SMPLRefineFromSeriesLag(variables[i].series, long(variables[i].lag));
  if (ivFlag)
    for (int64_t i = 0; i < NumberInstruments; ++i)
      range.SMPLRefineFromSeriesLag(InstrumentTable[i].series, long(InstrumentTable[i].lag));
  range.Validate();
  if (OptionGiven(kSurOptShu))
    range.map = LaggedShuffleMap(OptionObject<SERIES>(kSurOptShu), range, variables, V);

  K = NumberCoefficients(eqs, neqn, sys.slotCoefficient);
  sys.nCoefficients = K;
  sys.kronecker = TRUE;
}

void SurRun::SetupRecord() {
  r.NReg = S;
  r.SetupBlocks(0);
  r.KindFlags = 0;
  r.HaveCovariance = 0;
  r.Range = range;
  int64_t used = 0;
  for (int64_t t = range.start; t <= range.end; ++t) used += range.InSample(t) ? 1 : 0;
  r.NObs = used;
  r.NMiss = range.Count() - used;
  sys.nObservations = long(used);
  for (long s = 0, e = 0; e < neqn; ++e)
    for (long j = 0; j < eqs[e].count; ++j, ++s) r.Table[s] = eqs[e].regressors[j];
}

void SurRun::SaveLayoutOnly() {
  // Nothing is estimated: the coefficients the saved copy shows are zeros.
  std::memset(r.Coefficients, 0, sizeof(double) * size_t(S > 0 ? S : 1));
  RegressorLabels(r.Table, S, r.Labels);
  r.NFree = 0;
  RegressionEnding saved;
  saved.results = kRegVarBeta | kRegVarObs | kRegVarSave;
  FinishRegression(&r, saved);
}

void SurRun::CheckSources() {
  // Every equation's entries are data values of the system's one sample.
  if (!create && !fromCMom) RequireEntries(r.NObs * neqn, K);
  if (create) {
    const REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
    if (!REGRESSIONINFO::HaveSaved() || !(saved.KindFlags & kRegHasArrays)) error(msg::kNoRegression);
    if (saved.NReg != K) error(msg::kRegressorCountDiffers, "SUR(CREATE)");
  }
  if (fromCMom && !create) {
    // Only plain cross products are normal-equation material: a centred or correlation
    // matrix would give wrong coefficients, and an unusable one holds nothing.
    if (CMoment.Style != kCMomPlain || CMoment.Matrix == nullptr || CMoment.Count == 0)
      error(msg::kCrossMomentUnusable);
  }

  // Residual targets are made ready before any data pointer is taken: extending a target
  // may move its storage, and it may be one of the system's variables.
  for (long e = 0; e < neqn; ++e)
    if (SERIES* target = eqs[e].residualTarget; target != nullptr) {
      if (target->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
      SERIES::ExtendRange(target, range, "Writing");
    }

  // Convergence settings and the work buffer.
  const double cvc = OptionReal(kSurOptCvc, missing);
  if (OptionGiven(kSurOptCvc) && std::isfinite(cvc) && !IsMissing(cvc)) settings.cvcrit = cvc;
  settings.trace = OptionInteger(kSurOptTra) == 1 ? &ListingSink : nullptr;
  const int64_t ite = OptionInteger(kSurOptIte);
  if (ite < 0) ArgumentOutOfRange("ITERATIONS", double(ite), ">=0");
  settings.lastPass = long(std::min<int64_t>(ite, kMaxSystemPasses));
  settings.create = create;
  work = TempDoubles(4 * (K > 0 ? K : 1));
}

void SurRun::SetupData() {
  sys.SetupBlocks();
  sys.variableCross = TempDoubles(PackedSize(V));
  sys.variableData = TempArray<double*>(V);
  sys.workRow = TempDoubles(V);
  for (long i = 0; i < V; ++i) sys.variableData[i] = LaggedData(variables[i].series, variables[i].lag);
  double* zeros = TempDoubles(long(range.end + 1));
  coefficientData = TempArray<double*>(K * neqn);
  for (long i = 0; i < K * neqn; ++i) coefficientData[i] = zeros;
  sample = LinearExtractorOver(range);
  variableExtract = sample;
  variableExtract.count = V;
  variableExtract.data = sys.variableData;
  for (long e = 0, slot = 0; e < neqn; ++e) {
    SUREQINFO& q = sys.equations[e];
    q.nRegressors = eqs[e].count;
    q.dependentData = sys.variableData[q.dependentVariable];
    if (q.dependentData == nullptr) error(msg::kSeriesDoesNotExist);
    q.regressorData = r.DataPointers + slot;
    q.coefficients = eqs[e].equation->Coefficients();
    for (long j = 0; j < q.nRegressors; ++j, ++slot) {
      r.DataPointers[slot] = sys.variableData[sys.slotVariable[slot]];
      coefficientData[sys.slotCoefficient[slot] * neqn + e] = r.DataPointers[slot];
    }
  }
  RegressorLabels(r.Table, S, r.Labels);
}

void SurRun::SetupCrossProducts() {
  if (!create) {
    double* clusters = nullptr;
    if (OptionGiven(kSurOptClu))
      clusters = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kSurOptClu), kSmplDropMissing);
    const double lagValue = NonNegativeOption(kSurOptLag, 0, "LAGS");
    const double dampValue = OptionReal(kSurOptDam, 0);
    const double* userWeights = nullptr;
    long userCount = 0;
    if (auto* v = OptionObject<MATRIX>(kSurOptLwf); v != nullptr) {
      if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
      userCount = long(v->rows == 1 ? v->columns : v->rows);
      userWeights = static_cast<const double*>(v->data);
    }
    r.Covariance[1].Setup(OptionGiven(kSurOptLag) ? &lagValue : nullptr,
                          int(OptionInteger(kSurOptLwi)), userWeights, userCount,
                          OptionGiven(kSurOptDam) ? &dampValue : nullptr, clusters, range, 0);
    // The clusters may have narrowed the sample.
    if (range.smpl != nullptr) {
      sample.smplFunc = StdSMPLFunc;
      sample.smplData = range.smpl;
      variableExtract.smplFunc = StdSMPLFunc;
      variableExtract.smplData = range.smpl;
    }
  }
  settings.mcov = &r.Covariance[1];
  settings.robust = OptionInteger(kSurOptRob) == 1 && !create;

  // Cross products of the variables.
  if (create) {
    const REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
    std::memcpy(r.Coefficients, saved.Coefficients, sizeof(double) * size_t(K));
    std::memcpy(r.CrossProducts, saved.CrossProducts, sizeof(double) * size_t(PackedSize(K)));
  } else if (ivFlag) {
    // System GMM: the passes work from the variables' cross products with the instruments.
    SurInstrumentsSetup(&gmmWeighting, &sys, &r.Covariance[1], variableExtract, range);
    settings.weighting = &gmmWeighting;
    settings.gmm = &gmmWeighting.gmm;
  } else if (fromCMom) {
    // The kept matrix's own sample and weights apply to these; residuals use SUR's range.
    REGRESSIONINFO all;
    all.NReg = V;
    all.SetupBlocks(0);
    std::memcpy(all.Table, variables, sizeof(VARLAG) * size_t(V));
    all.Dependent = variables[0].series;
    CMomentCrossProducts(&all);
    std::memcpy(sys.variableCross, all.CrossProducts, sizeof(double) * size_t(PackedSize(V)));
  } else {
    ComputeXX(sys.variableCross, nullptr, variableExtract, V, sys.workRow, range, 0);
  }
}

void SurRun::SetupResiduals() {
  // Residual storage. A target that is also one of the system's variables gets its
  // residuals only after the passes, which read it as data.
  lateTargets = TempArray<double*>(neqn);
  for (long e = 0; e < neqn; ++e) {
    SUREQINFO& q = sys.equations[e];
    SERIES* target = eqs[e].residualTarget;
    bool isVariable = false;
    for (long i = 0; target != nullptr && i < V; ++i) isVariable = isVariable || variables[i].series == target;
    if (target != nullptr && !isVariable) {
      q.residuals = reinterpret_cast<double*>(SERIES::WriteCheck(target, range));
    } else {
      q.residuals = TempDoubles(long(range.end + 1));
      if (target != nullptr) lateTargets[e] = reinterpret_cast<double*>(SERIES::WriteCheck(target, range));
    }
    sys.residualSeries[e] = q.residuals;
  }
  sys.residualExtract = sample;
  sys.residualExtract.count = neqn;
  sys.residualExtract.data = sys.residualSeries;
  sys.derivativeExtract = sample;
  sys.derivativeExtract.count = neqn * K;
  sys.derivativeExtract.data = coefficientData;

  if (auto* cv = OptionObject<MATRIX>(kSurOptCv); cv != nullptr) {
    if (cv->data == nullptr) error(msg::kArrayNotDimensioned, cv->name);
    if (cv->rows != neqn || (cv->columns != neqn && cv->columns != 0))
      error(msg::kWrongDimensions, int(neqn), int(neqn), int(cv->rows), int(cv->columns));
    sys.sigmaGiven = TempDoubles(PackedSize(neqn));
    std::memcpy(sys.sigmaGiven, cv->data, sizeof(double) * size_t(PackedSize(neqn)));
    std::memcpy(sys.sigmaHat, cv->data, sizeof(double) * size_t(PackedSize(neqn)));
    settings.firstPass = 1;
    // A given covariance with no pass left would leave the coefficients unestimated: it
    // always weights one pass.
    settings.lastPass = std::max(settings.lastPass, settings.firstPass);
  }
}

void SurRun::EstimateSystem() {
  result = LinearSystemEstimate(&sys, settings, range, r.CrossProducts,
                                                   r.RightHandSide, r.Coefficients, work,
                                                   r.RowBuffer);
  if (result.status == kLinSysSingularSigma) error(msg::kSingularResidualCovariance, int(result.singular));
  if (result.status == kLinSysSingularSystem) error(msg::kSingularSystemMatrix, int(result.singular));
  if (result.notConverged)
    warn(msg::kSystemNotConverged, int(result.passes - settings.firstPass), result.lastChange);
  r.CovarianceNote = settings.robust ? 1 : 0;
  for (long e = 0; e < neqn; ++e)
    if (lateTargets[e] != nullptr)
      for (int64_t t = range.start; t <= range.end; ++t) lateTargets[e][t] = sys.equations[e].residuals[t];

  // The record.
  r.KindFlags = kRegHasRange | kRegHasArrays | kRegIndexModel | kRegLinearForm | kRegRestrictable;
  r.LeastSquares = 0;
  r.StatisticType = 2;
  r.Dependent = nullptr;
  r.DFCorrection = CountOption(kSurOptDfc, "DFC");
  r.SecondCorrection = 0;
  r.HaveCovariance = 1;
  r.Rank = K;
  r.JForm = 0;
  r.LogL = ivFlag ? missing : sys.LogL();
  if (ivFlag && !create) SurInstrumentsFinish(&gmmWeighting.setup, &r, range);
}

void SurRun::ReportSystem() {
  // With instruments, CREATE evaluates at the given coefficients: an input weighting.
  const char* description = !ivFlag ? "Seemingly Unrelated Regressions"
                            : create ? "GMM-Input Weight Matrix"
                                     : SystemGMMDescription(gmmWeighting.setup.update, r.Covariance[1].flags);
  const ReportStat iterations[] = {{"Iterations Taken", double(result.passes), -1}};
  RegressionEnding ending;
  ending.print = OptionInteger(kSurOptPri) == 1 ? TRUE : FALSE;
  ending.title = OptionText(kSurOptTit);
  ending.model = "Linear Systems";
  ending.method = description;
  ending.covarianceNote = true;
  ending.statistics = kStatsObservations | kStatsRecount | kStatsLogL | kStatsJ;
  ending.stats = iterations;
  ending.statCount = ending.leadingStats = result.passes >= 2 ? 1 : 0;
  ending.range = &range;
  ending.tables = [&](REGOUT& out, REGRESSIONINFO&) { EquationTables(out); };
  ShowRegression(&r, ending);
}

// Each equation's block of the report, and its results.
void SurRun::EquationTables(REGOUT& out) {
  MATRIX* coe = OptionObject<MATRIX>(kSurOptCoe);
  double* coeData = nullptr;
  if (coe != nullptr) {
    coeData = static_cast<double*>(coe->Write(largest, neqn));
    std::memset(coeData, 0, sizeof(double) * size_t(largest * neqn));
  }
  for (long e = 0, slot = 0; e < neqn; ++e) {
    SUREQINFO& q = sys.equations[e];
    const long n = q.nRegressors;
    r.Dependent = eqs[e].dependent;
    r.NReg = n;
    r.SecondCorrection = -n;
    REGTABLEOUTPUT table;
    table.coefficients = q.coefficients;
    table.basis = r.CrossProducts;
    table.stdErrors = nullptr;
    table.indexMap = sys.slotCoefficient + slot;
    table.labels = r.Labels + slot;
    table.dependent = eqs[e].dependent;
    table.rows = n;
    table.statisticType = r.StatisticType;
    table.haveCovariance = r.HaveCovariance;
    ShowSystemEquation(out, &r, q.residuals, q.dependentData, range, table);

    // The equation's results.
    if (SERIES* target = eqs[e].coefficientTarget; target != nullptr && n > 0) {
      if (target->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
      RANGEINFO span;
      span.start = 1;
      span.end = n;
      auto* d = reinterpret_cast<double*>(SERIES::WriteCheck(target, span));
      for (long i = 0; i < n; ++i) d[i + 1] = q.coefficients[i];
    }
    if (coeData != nullptr)
      for (long i = 0; i < n; ++i) coeData[e * largest + i] = q.coefficients[i];
    EQUATION* eq = eqs[e].equation;
    eq->SetResiduals(q.residuals, range);
    eq->variance = r.SEESQ;
    if (eq->formula != nullptr) {
      eq->formula->FromLinear(n, eqs[e].regressors, q.coefficients, nullptr, nullptr);
      eq->formula->dependent = eqs[e].dependent;
    }
    slot += n;
  }
}

void SurRun::SaveResults() {
  CoefficientOrder(r, sys.slotCoefficient, S, K);
  if (OptionInteger(kSurOptVcv) == 1)
    RegressionOutputVCV("Covariance\\Correlation Matrix of Coefficients", r.Labels, r.CrossProducts,
                        K, nullptr, TRUE);
  if (OptionInteger(kSurOptSig) == 1) {
    auto* names = TempArray<REGLABEL>(neqn);
    for (long e = 0; e < neqn; ++e) {
      std::strncpy(names[e], SeriesNameOf(eqs[e].dependent), 16);
      names[e][16] = '\0';
    }
    RegressionOutputVCV("Covariance\\Correlation Matrix of Residuals", names, sys.sigmaHat, neqn,
                        nullptr, TRUE);
  }
  if (auto* cvo = OptionObject<MATRIX>(kSurOptCvo); cvo != nullptr) {
    auto* d = static_cast<double*>(cvo->Write(neqn, neqn));
    std::memcpy(d, sys.sigmaHat, sizeof(double) * size_t(PackedSize(neqn)));
  }
  if (model != nullptr) {
    auto* sigma = static_cast<MATRIX*>(Datum(kTypeSymmetricReal, kTemporary));
    auto* d = static_cast<double*>(sigma->Write(neqn, neqn));
    std::memcpy(d, sys.sigmaHat, sizeof(double) * size_t(PackedSize(neqn)));
    model->SetVCV(sigma);
    model->entryNumbers[0] = range.start;
    model->entryNumbers[1] = range.end;
  }

  // The saved regression: K coefficients in coefficient order.
  r.Dependent = nullptr;
  r.NReg = K;
  // The saved copy measures its blocks by Entries: it must not claim the S slots.
  r.Entries = K;
  r.SecondCorrection = 0;
  r.NObs = sys.nObservations;
  r.NFree = K + (sys.sigmaGiven != nullptr ? 0 : neqn * (neqn + 1) / 2);
  RegressionEnding saved;
  saved.results = kRegVarBeta | kRegVarObs | kRegVarSample | kRegVarNothing | kRegVarStdErrs | kRegVarSave;
  FinishRegression(&r, saved);
  RegressionSystemDeterm(sys.sigmaHat, neqn);
  SetResultNumber("%NVAR", double(neqn));
  SetResultNumber("%NREGSYSTEM", double(K));
}

}  // namespace

void SurInstruction() {
  SurRun run;
  run.ReadSettings();
  run.LayOutEquations();
  run.SetSample();
  run.SetupRecord();
  if (run.setOnly) {
    run.SaveLayoutOnly();
    return;
  }
  run.CheckSources();
  run.SetupData();
  run.SetupCrossProducts();
  run.SetupResiduals();
  run.EstimateSystem();
  run.ReportSystem();
  run.SaveResults();
}

}  // namespace zota
