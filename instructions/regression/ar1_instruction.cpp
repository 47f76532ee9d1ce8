// AR1: linear regression with first-order autoregressive errors. The handler reads its
// arguments and the sample, settles the method, finds rho, and then writes the report, the
// results, the residuals and the expanded model (the lag polynomial multiplied out).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/dateinfo.h"
#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/least_squares/ar1_errors.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regression_unravel.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "instructions/regression/variant_instructions.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/equation_builder.h"
#include "language/workspace/frml.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/optimiser_record.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// Instruments take precedence over the method, so an instrumental-variables run carries one title
// whichever way rho was found. The default branch is where a rho supplied by the user arrives.
const char* MethodText(int method, bool instruments) {
  if (instruments) return "Instrumental Variables";
  switch (method) {
    case kAr1CochraneOrcutt: return "Cochrane-Orcutt";
    case kAr1HildrethLu: return "Hildreth-Lu Search";
    case kAr1BeachMacKinnon: return "Beach-MacKinnon";
    case kAr1LikelihoodSearch: return "Maximum Likelihood Search";
    case kAr1PraisWinsten: return "Prais-Winsten";
    default: return "Input Value of Rho";
  }
}

// A gap inside the sample: an included entry after an excluded one after an included one.
bool SampleHasGap(const RANGEINFO& range) {
  // No inclusion array means that no entry between start and end is excluded, so there can be no
  // hole.
  if (range.smpl == nullptr) return false;
  int state = 0;  // 0 before the sample, 1 inside, 2 after a hole
  for (int64_t t = range.start; t <= range.end; ++t) {
    const bool in = range.smpl[t] != 0;
    // Flags 1 1 0 1 reach state 2 at the third entry and return true at the fourth. Flags 0 1 1 0
    // return false, because leading and trailing exclusions are not holes.
    if (in && state == 2) return true;
    if (in) state = 1;
    else if (state == 1) state = 2;
  }
  return false;
}

// The weight matrix of the instrumental-variables criterion: WMA, the inverse of IWM, or
// the inverse of the instruments' cross-product over the sample.
void WeightMatrix(double* w, long m, const EXTRACTFUNC& z, const RANGEINFO& range, double* zRow) {
  // WMA wins when both options are given, and IWM is not looked at then.
  MATRIX* given = OptionGiven(kAr1OptWma) ? OptionObject<MATRIX>(kAr1OptWma)
                                          : (OptionGiven(kAr1OptIwm) ? OptionObject<MATRIX>(kAr1OptIwm)
                                                                      : nullptr);
  if (given != nullptr) {
    if (given->data == nullptr) error(msg::kArrayNotDimensioned, given->name);
    if (given->rows != m) error(msg::kWrongDimensions, int(m), int(m), int(given->rows), int(given->rows));
    // The matrix is copied in packed form, m(m+1)/2 numbers, so the inversion below works on the
    // copy and leaves the user's IWM matrix unchanged.
    std::memcpy(w, given->data, sizeof(double) * size_t(PackedSize(m)));
    if (!OptionGiven(kAr1OptWma)) symalg(w, m, SYMALG_INVERSE, nullptr, nullptr);
    return;
  }
  for (long i = 0; i < PackedSize(m); ++i) w[i] = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    for (long i = 0; i < m; ++i) zRow[i] = z.extractFunc(long(t), i, z.data, z.extractData);
    // Just the lower triangle is summed, which is all the packed form holds. With m = 3 that is 6
    // sums for each included entry.
    for (long i = 0; i < m; ++i)
      for (long j = 0; j <= i; ++j) w[PackedIndex(i, j)] += zRow[i] * zRow[j];
  }
  symalg(w, m, SYMALG_INVERSE, nullptr, nullptr);
}

// What the steps of one AR1 pass on to each other: the model, the sample, the method and
// the estimator's record, rho and its fit.
struct Ar1Run {
  // The steps fill these fields in the order AR1Instruction calls them. The info record holds
  // pointers to range, values and instruments in this same object, so a run must stay in place
  // once those pointers are set.
  bool ivFlag = false;
  REGRESSIONINFO r;
  EQUATION* equation = nullptr;
  SERIES* dependent = nullptr;
  long k = 0;
  double tolerance = 0;
  RANGE range;
  AR1INFO info;
  int method = 0;
  long periods = 0;
  long m = 0;
  double givenRho = 0;
  EXTRACTFUNC values;
  EXTRACTFUNC instruments;
  double rho = 0;
  double smallest = 0;
  double largest = 0;
  // Stays 1 when a single rho serves the whole sample. AR1IndividualRho replaces it when each
  // individual has its own, and the degrees of freedom in FillRecord depend on it.
  long individuals = 1;
  AR1ITERATION iteration;
  bool iterated = false;
  double funcVal = 0;
  long fixed = 0;
  // The sample as reported, which can be shorter than range. The estimator and the kept record
  // work with range itself.
  RANGE shown;
  RegressionEnding ending;

  // The regressors and rho, the convergence tolerance and the sample.
  void ReadModel();
  // The method the data allow: a panel's, around a gap in the sample, with instruments,
  // at a given rho.
  void ChooseMethod();
  // Data, extraction and work arrays; the instruments' weight matrix.
  void SetupData();
  // Rho, by the method chosen, and the closing fits at it.
  void EstimateRho();
  // The record: rho is the extra coefficient; the reported sample drops the observation
  // the fit could not use.
  void FillRecord();
  // The warnings on rho's iterations and the report.
  void ReportFit();
  // The expanded model as the equation and formula, the last regression and the results.
  void SaveResults();
};

// Collects the model before any method is considered, because the later choices depend on the
// regressor count k and on the sample found here.
void Ar1Run::ReadModel() {
  ivFlag = OptionInteger(kAr1OptIns) == 1;
  if (ivFlag && NumberInstruments == 0) error(msg::kNoInstruments);
  equation = OptionObject<EQUATION>(kAr1OptEqu);
  // An option left out yields a marker object rather than null, so it is turned into null before
  // anything follows the pointer.
  if (equation == EQUATION::kNotGiven) equation = nullptr;
  // One further coefficient: rho.
  SetupRegressionVariables(r, ParamSeries(1), equation, false, long(OptionInteger(kAr1OptEnt)),
                           "AR1", 1);
  dependent = r.Dependent;
  k = long(r.NReg);

  const double cvc = OptionReal(kAr1OptCvc, 0.00001);
  // The negated comparison also catches a NaN. A missing, zero, negative or tiny value therefore
  // becomes 1e-8, while 0.001 passes unchanged.
  tolerance = (IsMissing(cvc) || !(cvc > 1e-8)) ? 1e-8 : cvc;

  const ParamEntries entries = ParamRange(2);
  range = RANGE(entries.start, entries.end);
  // The instruments go in beside the regressors, so that the sample is settled with both lists
  // known.
  SetupRegressionSample(range, r, OptionObject<int64_t>(kAr1OptSmp),
                        ivFlag ? static_cast<VARLAG*>(InstrumentTable) : nullptr, ivFlag ? int64_t{NumberInstruments} : 0);
  range.Validate();
  // The regressors' coefficients and rho.
  RequireRegressionEntries(range, k + 1);
}

// Adjusts the requested method step by step, and the order matters: panel or gap first, then
// instruments, then a given rho, which overrides the earlier choices except where individuals have
// their own.
void Ar1Run::ChooseMethod() {
  info.range = &range;
  info.k = k;
  info.tolerance = tolerance;
  method = int(OptionInteger(kAr1OptMet));
  if (method < kAr1CochraneOrcutt || method > kAr1PraisWinsten) method = kAr1HildrethLu;
  // Zero stands for data that are not a panel of individuals, and the tests below rely on that.
  // Otherwise it is the number of entries per individual.
  periods =
      BaseDate().panelForm == kPanelIndividuals && BaseDate().block > 0 ? long(BaseDate().block) : 0;
  SERIES* prh = OptionGiven(kAr1OptPrh) ? OptionObject<SERIES>(kAr1OptPrh) : nullptr;
  if (periods > 0) {
    // FillRecord copies range.smpl for some panel runs, so a panel always gets an array here, even
    // when nothing is excluded. It is indexed by entry number, hence end + 1 elements with those
    // before start set to 0.
    if (range.smpl == nullptr) {
      if (range.Count() <= 0) error(msg::kRangeNotUsable, long(range.start));
      range.smpl = static_cast<int16_t*>(
          EMemoryManager::AllocTemp(uint64_t(range.end + 1), sizeof(int16_t)));
      for (int64_t t = 0; t <= range.end; ++t) range.smpl[t] = t >= range.start ? 1 : 0;
    }
    info.periods = periods;
    if (OptionInteger(kAr1OptHet) == 1) {
      // Mode 1 gives each individual its own rho and fixes the method, whatever MET asked for.
      // Mode 2 below shares one rho among all individuals.
      info.panelMode = 1;
      method = kAr1CochraneOrcutt;
      if (prh != nullptr) {
        if (prh->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
        SERIES::ExtendRange(prh, range, "Writing");
        // The defined span is only ever widened, so values the series already holds outside this
        // sample stay defined. A start of 0 counts as not yet set.
        if (prh->definedStart == 0 || prh->definedStart > range.start) prh->definedStart = range.start;
        if (prh->definedEnd < range.end) prh->definedEnd = range.end;
        // The estimator is given the series' own storage, so the rhos need no copying afterwards.
        // Without PRH a temporary array takes its place.
        info.rhoByEntry = reinterpret_cast<double*>(prh->Data());
      } else {
        info.rhoByEntry = TempDoubles(long(range.end + 1));
      }
    } else {
      info.panelMode = 2;
      // With a shared rho the two iterative methods give way to the matching searches:
      // Cochrane-Orcutt to Hildreth-Lu, and Beach-MacKinnon to the likelihood search. The same
      // pairs are used for a gap below.
      if (method == kAr1CochraneOrcutt) method = kAr1HildrethLu;
      if (method == kAr1BeachMacKinnon) method = kAr1LikelihoodSearch;
    }
  } else if ((method == kAr1CochraneOrcutt || method == kAr1BeachMacKinnon) &&
             SampleHasGap(range)) {
    warn(msg::kSampleGap);
    method = method == kAr1CochraneOrcutt ? kAr1HildrethLu : kAr1LikelihoodSearch;
  }
  m = ivFlag ? long(NumberInstruments) : 0;
  if (ivFlag) {
    // The likelihood methods and Prais-Winsten have no counterpart with instruments. A
    // Beach-MacKinnon request on a sample with a gap has already become the likelihood search, so
    // it ends as Hildreth-Lu and not as Cochrane-Orcutt.
    if (method == kAr1BeachMacKinnon) method = kAr1CochraneOrcutt;
    if (method == kAr1LikelihoodSearch || method == kAr1PraisWinsten) method = kAr1HildrethLu;
    // Rho counts as a coefficient to identify, so k + 1 instruments are needed. With k = 3, three
    // instruments are refused and four are accepted.
    if (m <= k) error(msg::kTooFewInstruments, int(k + 1), int(m));
  }
  // Both flags are set before a given rho replaces the method, so they still reflect the method
  // asked for. A given rho with a likelihood method therefore still reports a log likelihood.
  info.likelihood = method == kAr1BeachMacKinnon || method == kAr1LikelihoodSearch;
  info.firstObservation = info.likelihood || method == kAr1PraisWinsten;
  givenRho = OptionReal(kAr1OptRho, missing);
  // A RHO option that is missing or not finite is treated as if it had been left out, and rho is
  // estimated.
  const bool haveRho = OptionGiven(kAr1OptRho) && !IsMissing(givenRho) && std::isfinite(givenRho);
  if (haveRho && info.panelMode != 1) method = kAr1GivenRho;
  info.method = method;
}

// Must follow ChooseMethod, which sets m and may create range.smpl. The arrays allocated with
// range.end + 1 elements are indexed directly by entry number.
void Ar1Run::SetupData() {
  SetupRegressionExtractor(r, range);
  values = r.Extractor;  // the walk reads entries itself: no sample function
  values.smplFunc = nullptr;
  values.smplData = nullptr;
  info.x = &values;
  info.y = r.DependentData;
  info.u = TempDoubles(long(range.end + 1));
  info.e = TempDoubles(long(range.end + 1));
  // The cross-products and coefficients are the regression record's own arrays, so the estimator's
  // results land where the report reads them.
  info.xx = r.CrossProducts;
  info.b = r.Coefficients;
  // The extra element beyond the k regressors makes room for rho in the augmented regression.
  info.xy = TempDoubles(k + 1);
  info.row = TempDoubles(k + 1);
  info.prev = TempDoubles(k + 1);
  if (m > 0) {
    auto** data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(m), sizeof(double*)));
    for (long i = 0; i < m; ++i)
      data[i] = LaggedData(InstrumentTable[i].series, InstrumentTable[i].lag);
    instruments.count = m;
    instruments.data = data;
    instruments.extractFunc = LinearExtract;
    info.m = m;
    info.z = &instruments;
    info.zRow = TempDoubles(m);
    info.xz = TempDoubles((k + 1) * m);
    info.zy = TempDoubles(m);
    info.wzx = TempDoubles((k + 1) * m);
    double* w = TempDoubles(PackedSize(m));
    // The instrument row buffer serves as scratch here, before the estimator needs it.
    WeightMatrix(w, m, instruments, range, info.zRow);
    info.w = w;
  }
}

// Each branch leaves rho set, or missing when there is no single value. The closing regression and
// objective then run at that result, so the coefficients and residuals belong to the final rho.
void Ar1Run::EstimateRho() {
  if (info.panelMode == 1) {
    AR1IndividualRho(&info, &smallest, &largest, &individuals);
    AR1Regression(1, &info, false, true);
    rho = missing;
  } else if (method == kAr1GivenRho) {
    rho = givenRho;
  } else if (method == kAr1CochraneOrcutt || method == kAr1BeachMacKinnon) {
    // An iteration limit that is zero or negative falls back to 100.
    iteration = AR1Iterate(&info, long(Held(baseNonlin).iterLimit > 0 ? Held(baseNonlin).iterLimit : 100));
    // A tolerance of 1000 or more turns off the convergence warnings and leaves %CONVERGED unset.
    iterated = tolerance < 1000;
    rho = iteration.rho;
  } else {
    rho = AR1Search(&info);
  }

  // The closing fits: rho's row from the augmented inverse, b's block at rho.
  for (long t = 0; t <= range.end; ++t) if (method == kAr1GivenRho) info.u[t] = 0;
  funcVal = 0;
  if (info.panelMode == 1) {
    funcVal = AR1Objective(1, &info);
  } else {
    AR1Regression(rho, &info, true, false);
    funcVal = AR1Objective(rho, &info);
  }
  // The likelihood methods minimise the negative of the log likelihood, so the sign is turned back
  // before the value is reported. A minimum of 120.5 becomes a log likelihood of -120.5.
  if (info.likelihood) funcVal = -funcVal;
  fixed = method == kAr1GivenRho ? 1 : 0;
  // Rho sits directly after the k regressor coefficients, in the place reserved by the extra
  // coefficient in ReadModel.
  r.Coefficients[k] = rho;
}

void Ar1Run::FillRecord() {
  r.KindFlags = kRegHasRange | kRegHasArrays | kRegIndexModel | kRegLinearForm | kRegRestrictable;
  r.Extra = 1;
  r.Entries = k + 1;
  r.StatisticType = 1;
  r.VarianceTreatment = 0;
  r.LeastSquares = ivFlag ? 0 : 1;
  r.HaveCovariance = 1;
  r.DFCorrection = CountOption(kAr1OptDfc, "DFC");
  r.LogL = info.likelihood ? funcVal : missing;
  // Counts the estimated rhos as further lost degrees of freedom: 1 for a single estimated rho, 0
  // for a given one, 20 for twenty individuals.
  r.SecondCorrection = individuals - fixed;
  r.NFree = k + individuals + 1 - fixed;
  r.Rank = k;
  r.Range = range;
  if (OptionInteger(kAr1OptUnr) == 1) {
    RegressionUnravel(&r, 1);
    // Unravelling can change the number of regressors, and this offsets the change. Going from 3
    // to 5 with one estimated rho turns the correction from 1 into -1, so the sum of both stays 4.
    r.SecondCorrection -= r.NReg - k;
  }
  RegressorLabels(r.Table, long(r.NReg), r.Labels);
  // Written after unravelling, when NReg is final, so that the label lands just past the last
  // regressor.
  std::snprintf(r.Labels[r.NReg], kRegressorLabelBytes, "RHO");

  // The reported sample drops the observation the fit could not use.
  shown = range;
  // Each individual loses its own first included entry here, not just the sample as a whole.
  if (info.panelMode == 1 || (info.panelMode == 2 && method == kAr1HildrethLu)) {
    // A copy is marked, because range shares its array with the kept record and must keep the full
    // sample.
    shown.smpl = static_cast<int16_t*>(
        EMemoryManager::AllocTemp(uint64_t(range.end + 1), sizeof(int16_t)));
    std::memcpy(shown.smpl, range.smpl, sizeof(int16_t) * size_t(range.end + 1));
    long who = -1;
    for (int64_t t = range.start; t <= range.end; ++t) {
      // Entries count from 1, so with 10 periods entry 10 belongs to individual 0 and entry 11 to
      // individual 1. The first included entry of each is cleared, even if it is not the
      // individual's first period.
      if ((t - 1) / periods != who && shown.smpl[t] != 0) {
        who = long((t - 1) / periods);
        shown.smpl[t] = 0;
      }
    }
  } else if (method == kAr1CochraneOrcutt || method == kAr1HildrethLu ||
             (method == kAr1GivenRho && !info.likelihood)) {
    // A sample of 1 to 100 is reported as 2 to 100.
    shown.start = range.start + 1;
  }
}

void Ar1Run::ReportFit() {
  // A rho that is not finite is reported first, so that it does not also raise the warning for no
  // convergence.
  if (iterated && iteration.notFinite) {
    warn(msg::kRhoNotFinite, std::isnan(iteration.badValue) ? "NA" : "infinite",
         int(iteration.iterations));
  } else if (iterated && !iteration.converged) {
    warn(msg::kRhoNotConverged, int(iteration.iterations));
  }
  ending.print = OptionInteger(kAr1OptPri) == 1 ? TRUE : FALSE;
  ending.title = OptionText(kAr1OptTit);
  ending.model = "Regression with AR1";
  ending.method = MethodText(method, ivFlag);
  ending.residuals = info.e;
  ending.range = &shown;
  ending.statistics = kLeastSquaresRows | kStatsLogL;
  ending.qRemoved = 1;
  // Rho's row follows the regressors, so limiting the table to NReg rows leaves it out.
  if (info.panelMode == 1) ending.tableRows = long(r.NReg);  // no single rho to show
  ending.printCovariance = OptionInteger(kAr1OptVcv) == 1 ? TRUE : FALSE;
  ShowRegression(&r, ending);
  if (info.panelMode == 1 && !r.Quiet) {
    fmtOutput("RHO zezorotes range from %10.7lf to %10.7lf\n\n", smallest, largest);
  }
}

void Ar1Run::SaveResults() {
  // With a rho for each individual no single lag polynomial exists, so zero is used and the lagged
  // terms get zero coefficients.
  const double rhoTerm = info.panelMode == 1 ? 0 : rho;
  EQUATIONEDIT edit;
  edit.Start(nullptr);
  edit.Add(dependent, 1, rhoTerm);
  for (long i = 0; i < k; ++i) {
    edit.Add(r.Table[i].series, r.Table[i].lag, r.Coefficients[i]);
    // Multiplying out gives y = rho y{1} + b x - rho b x{1}. With rho = 0.5 and b = 2, the
    // coefficients are 0.5 on lagged y, 2 on x and -1 on lagged x.
    edit.Add(r.Table[i].series, r.Table[i].lag + 1, -rhoTerm * r.Coefficients[i]);
  }
  edit.dependent = dependent;
  EQUATION* define = OptionObject<EQUATION>(kAr1OptDef);
  if (define == EQUATION::kNotGiven) define = nullptr;
  EQUATION* written = edit.Dump(define, true);

  FinishRegression(&r, ending);
  if (define != nullptr) {
    define->identity = 0;
    define->dependent = dependent;
    define->variance = r.SEESQ;
    define->SetResiduals(info.e, range);
    // An equation that already has a formula gets it rebuilt from the new coefficients, so that
    // the two agree.
    if (define->formula != nullptr)
      define->formula->FromLinear(define->count, define->regressors, define->Coefficients(),
                                  nullptr, nullptr);
  }
  if (OptionGiven(kAr1OptFrm) && written != nullptr) {
    auto* f = OptionObject<FRML>(kAr1OptFrm);
    if (f != nullptr) {
      f->FromLinear(written->count, written->regressors, written->Coefficients(), nullptr, nullptr);
      f->identity = 0;
      f->dependent = dependent;
      f->variance = r.SEESQ;
    }
  }
  // The instrumental-variables criterion is the same number as %FUNCVAL, published under a second
  // name.
  if (ivFlag) SetResultNumber("%UZWZU", funcVal);
  SetResultNumber("%FUNCVAL", funcVal);
  SetResultNumber("%RHO", rho);
  if (iterated) SetResultNumber("%CONVERGED", iteration.converged ? 1 : 0);
  // Uses the reported sample, so an entry dropped in FillRecord is outside the range handed over
  // for the saved residuals.
  RegressionSaveResiduals(&r, ParamSeries(4), info.e, shown);
  if (SERIES* coefs = ParamSeries(5); coefs != nullptr && k > 0) {
    RANGEINFO span;
    span.start = 1;
    span.end = k;
    SERIES::ExtendRange(coefs, span, "Writing");
    if (coefs->definedStart == 0 || coefs->definedStart > 1) coefs->definedStart = 1;
    if (coefs->definedEnd < k) coefs->definedEnd = k;
    auto* d = reinterpret_cast<double*>(coefs->Data());
    // Series entries count from 1 and coefficients from 0, so the first coefficient goes to entry
    // 1. Rho is not among them.
    for (long i = 0; i < k; ++i) d[i + 1] = r.Coefficients[i];
  }
  if (written != nullptr)
    REGRESSIONINFO::SaveExpanded(written->count, written->regressors, written->Coefficients());
}

}  // namespace

// The order is fixed, since each step reads what the earlier ones left in the run.
void AR1Instruction() {
  Ar1Run run;
  run.ReadModel();
  run.ChooseMethod();
  run.SetupData();
  run.EstimateRho();
  run.FillRecord();
  run.ReportFit();
  run.SaveResults();
}

}  // namespace zota
