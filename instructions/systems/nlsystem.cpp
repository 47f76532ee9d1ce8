// NLSYSTEM: a system of formulas fitted over one sample, sharing the free parameters of a
// parameter set. The handler reads the equations and options, supplies every equation's
// residuals at a point (parameters poked, the set's assignments run, the formulas
// evaluated entry by entry) and hands the fit to the estimator: minimum distance, or
// system GMM with the current instruments. Then it reports and stores the results.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/covariance/moment_covariance.h"
#include "estimators/systems/nonlinear_system.h"
#include "estimators/systems/system_gmm_setup.h"
#include "estimators/systems/system_moment_covariance.h"
#include "estimators/work_arrays.h"
#include "instructions/score_covariance.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/systems/nlsystem_instructions.h"
#include "language/code/interpreter_state.h"
#include "language/eval/formula_kernel.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/frml.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/parmset.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "numerics/linalg/symalg.h"
#include "reports/covariance_report.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// Half the natural log of 2 pi. Likelihood takes it off once for each equation at each
// observation.
constexpr double kHalfLogTwoPi = 0.9189385332046728;

// The pointers are filled in stages: ReadEquations sets the formula, Sample the code and
// dependent, Outputs the data. Under FRM every equation stays all null, and only the number of
// equations counts.
struct Equation {
  FRML* formula = nullptr;
  int64_t* code = nullptr;
  SERIES* dependent = nullptr;
  const double* data = nullptr;  // the dependent's values by entry, or null
};

// What the residual function reads at each point.
struct SystemContext {
  NLPARMWORKINGINFO parms;
  std::vector<Equation> equations;
  int64_t* only = nullptr;      // ONLYIF
  int64_t* startup = nullptr;   // STARTUP
  int64_t* reject = nullptr;    // REJECT
  int64_t* estimate = nullptr;  // ESTIMATION, at each iteration
  int64_t* jacobian = nullptr;  // JACOBIAN, per entry
  int64_t* vector = nullptr;    // FRM: the whole system as one vector of residuals
  double* values = nullptr;     // FRM's elements at an entry
  const RANGE* range = nullptr;
  // An equation of the plain kind runs a stretch of in-sample entries at a time (compiled
  // in place, once the equations are all read: a kernel is not to be copied once compiled).
  std::vector<FORMULAKERNEL> kernels;
  // One flag per equation: 1 where kernels[k] was compiled and Residuals runs it, 0 where the
  // formula is evaluated entry by entry.
  std::vector<uint8_t> byColumn;
};

// Turns a failed evaluation into the missing value, so callers have one thing to test. Callers
// that run a formula for its effect alone drop the result.
double ScalarValue(int64_t* code, int64_t entry) {
  double value;
  return FormulaValueAt(code, entry, &value) == 0 ? missing : value;
}

// The residual of equation k at entry t goes to block[k * stride + t], with t the absolute entry,
// so stride must exceed the range's end: with stride 101, equation 1 at entry 5 lands in element
// 106. Entries out of the sample are left untouched. FALSE means the point is refused, and neither
// block nor logJacobian has then been written.
LOGICAL Residuals(const double* b, double* block, int64_t stride, double* logJacobian, const uint8_t* equations,
                  void* user) {
  auto& c = *static_cast<SystemContext*>(user);
  // The parameters must be in place before any formula below is evaluated, since the formulas are
  // given only the entry and not b.
  NLParmStore(&c.parms, b);
  const int64_t first = c.range->start;
  // The three checks run once per point, at the range's first entry. An ONLYIF of zero ends the
  // call before STARTUP is run, while REJECT is evaluated after STARTUP and so sees whatever that
  // formula has set.
  if (c.only != nullptr && ScalarValue(c.only, first) == 0) return FALSE;
  if (c.startup != nullptr) ScalarValue(c.startup, first);
  if (c.reject != nullptr) {
    const double r = ScalarValue(c.reject, first);
    // A REJECT that cannot be computed refuses the point just as a nonzero one does.
    if (IsMissing(r) || r != 0) return FALSE;
  }
  const long E = long(c.equations.size());
  // The vector formula yields all equations at once, so the equations mask is not consulted here.
  // Fit tells the estimator so by setting separable to false.
  if (c.vector != nullptr) {
    for (int64_t t = c.range->start; t <= c.range->end; ++t) {
      if (!c.range->InSample(t)) continue;
      // ArrayFormulaValue takes no entry argument: it evaluates at the workspace's current entry,
      // which therefore has to be set on each turn.
      evaltime = t;
      const int64_t count = ArrayFormulaValue(c.vector, c.values, E, nullptr, nullptr);
      // The length may vary by entry. If it falls short of E, the remaining equations get missing:
      // with E = 3 and two elements returned, the third residual is missing.
      for (long k = 0; k < E; ++k) block[k * stride + t] = k < count ? c.values[k] : missing;
    }
  }
  for (long k = 0; k < E && c.vector == nullptr; ++k) {
    // A null mask asks for every equation; otherwise a column whose flag is 0 keeps what the
    // caller had in it.
    if (equations != nullptr && equations[k] == 0) continue;
    const Equation& q = c.equations[size_t(k)];
    double* out = block + k * stride;
    if (c.byColumn[size_t(k)] != 0) {
      // The kernel leaves the formula's values in out, and the loop after it turns them in place
      // into dependent minus formula. Without a dependent that loop does not run, and the
      // formula's value is itself the residual.
      c.kernels[size_t(k)].RunInSample(c.range->start, c.range->end, c.range->smpl, out);
      for (int64_t t = c.range->start; t <= c.range->end && q.data != nullptr; ++t) {
        if (c.range->InSample(t)) out[t] = IsMissing(q.data[t]) || IsMissing(out[t]) ? missing : q.data[t] - out[t];
      }
      continue;
    }
    for (int64_t t = c.range->start; t <= c.range->end; ++t) {
      if (!c.range->InSample(t)) continue;
      double value;
      FormulaValueAt(q.code, t, &value);
      // Same rule as in the kernel branch: a missing dependent or formula value gives a missing
      // residual and not a difference computed from the missing code. The two branches must stay
      // in step, as either may serve an equation.
      out[t] = q.data == nullptr ? value : (IsMissing(q.data[t]) || IsMissing(value) ? missing : q.data[t] - value);
    }
  }
  // The sum of log |J| over the in-sample entries, 0 without a JACOBIAN formula. Likelihood adds
  // the fitted value of this term to the log likelihood.
  double sum = 0;
  if (c.jacobian != nullptr) {
    for (int64_t t = c.range->start; t <= c.range->end; ++t)
      if (c.range->InSample(t)) sum += std::log(std::fabs(ScalarValue(c.jacobian, t)));
  }
  *logJacobian = sum;
  return TRUE;
}

// ESTIMATION is run for its effect and its value is dropped. Fit also runs it once before the
// starting residuals, ahead of the estimator's first call here.
void BeforeIteration(void* user) {
  auto& c = *static_cast<SystemContext*>(user);
  if (c.estimate != nullptr) ScalarValue(c.estimate, c.range->start);
}

// Gives ConstraintsForStep the signature the estimator calls, with the context passed as the user
// pointer. The call pokes b into the parameters.
void ConstraintsAt(const double* b, double* values, int16_t* sense, void* user) {
  ConstraintsForStep(&static_cast<SystemContext*>(user)->parms, b, values, sense);
}

// SeriesTFunction and the entry T are the instruction's while it runs, and restored on
// every exit, an error included.
class SeriesTScope {
 public:
  // The old setting is taken in the initialiser list, before the body overwrites it with 1; the
  // destructor puts it back.
  SeriesTScope() : saved_(SeriesTFunction) { SeriesTFunction = 1; }
  ~SeriesTScope() { SeriesTFunction = saved_; }

 private:
  int16_t saved_;
  EvalTimeScope time_;
};

// Null covers three cases alike: the option is not given, it holds no object, or its formula
// cannot be prepared. Residuals and BeforeIteration skip a formula whose pointer is null.
int64_t* PreparedOption(int slot) {
  if (!OptionGiven(slot)) return nullptr;
  auto* code = OptionObject<int64_t>(slot);
  return code != nullptr && FormulaPrepare(code) ? code : nullptr;
}


// A matrix option as the system GMM reads it; not given leaves the name null.
SYSGMMMATRIX MatrixOption(int slot) {
  SYSGMMMATRIX m;
  if (!OptionGiven(slot)) return m;
  auto* matrix = OptionObject<MATRIX>(slot);
  if (matrix == nullptr) error(msg::kArrayUnusable);
  if (matrix->data == nullptr) error(msg::kArrayNotDimensioned, matrix->name);
  m.name = matrix->name;
  // The values are not copied: the result points into the user's matrix. Whoever changes them must
  // work on a copy, as SetupGMM does before inverting.
  m.data = static_cast<const double*>(matrix->data);
  m.rows = long(matrix->rows);
  m.columns = long(matrix->columns);
  return m;
}

// A SYMMETRIC n x n option's packed values (601, 605); null when not given.
const double* SquareOption(int slot, long n) {
  SYSGMMMATRIX m = MatrixOption(slot);
  if (m.name == nullptr) return nullptr;
  // A column count of 0 is accepted as well as n, but the row count has to be n exactly.
  if (m.rows != n || (m.columns != n && m.columns != 0))
    error(msg::kWrongDimensions, int(n), int(n), int(m.rows), int(m.columns));
  return m.data;
}

// The equations: MODEL's formulas, else the formula parameters after the range.
void ReadEquations(SystemContext& c, RANGE& range) {
  if (auto* model = OptionObject<MODEL>(kNlsystemOptMod); OptionGiven(kNlsystemOptMod)) {
    if (model == nullptr) error(msg::kMissingItem, "NLSYSTEM", "formula list or MODEL option");
    for (int64_t i = 0; i < model->n; ++i) {
      // An entry that is not flagged as a formula, or whose object is not a FRML, becomes null
      // here and stops the instruction.
      FRML* f = model->entries[i].formula != 0 ? dynamic_cast<FRML*>(model->entries[i].object) : nullptr;
      if (f == nullptr) error(msg::kOnlyFormulas);
      c.equations.push_back(Equation{f});
    }
  } else if (OptionGiven(kNlsystemOptFrm)) {
    // The equation count is the vector's length at the range's first entry.
    c.vector = OptionObject<int64_t>(kNlsystemOptFrm);
    if (c.vector == nullptr) error(msg::kArrayUnusable);
    // The formula is about to be evaluated at range.start, so the range has to be settled before
    // that entry is read. The scope object then restores the evaluation entry on leaving this
    // branch.
    range.Validate();
    EvalTimeScope keep;
    evaltime = range.start;
    double none = 0;
    // A capacity of 0 asks for the element count alone; none is only there to give a valid
    // address.
    const int64_t count = ArrayFormulaValue(c.vector, &none, 0, nullptr, nullptr);
    for (int64_t k = 0; k < count; ++k) c.equations.push_back(Equation{});
    // Residuals reuses this one buffer at every entry. The minimum of 1 avoids a request for zero
    // elements when the vector is empty, which the test at the end then reports.
    c.values = TempDoubles(long(std::max<int64_t>(count, 1)));
  } else {
    // Parameters 1 and 2 are the range's start and end, so formulas begin at 3. Empty parameters
    // are passed over.
    for (long slot = 3; slot <= ParamCount(); ++slot) {
      auto* f = ParamObject<FRML>(slot);
      if (f != nullptr) c.equations.push_back(Equation{f});
    }
  }
  if (c.equations.empty()) error(msg::kMissingItem, "NLSYSTEM", "formula list or MODEL option");
}

// Every entry where an equation has no residual at the start leaves the sample of all.
void MaskUncomputable(RANGE& range, const double* block, int64_t stride, long E) {
  // Works on the residuals at the starting point only. If equation 2 has no number at entry 7,
  // entry 7 goes off for all equations, which keeps one common sample for the cross-equation
  // moments.
  if (range.IsEmpty() || range.end < range.start) error(msg::kRangeNotUsable, long(range.start), long(range.end));
  if (range.smpl == nullptr) {
    // The mask is indexed by absolute entry, hence end + 1 elements and not the length of the
    // range. It starts at all ones; a mask that already exists is narrowed in place instead.
    range.smpl = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(range.end + 1), sizeof(int16_t)));
    std::fill(range.smpl, range.smpl + range.end + 1, int16_t(1));
  }
  bool anyOff = false;
  for (int64_t t = range.start; t <= range.end; ++t) {
    for (long k = 0; k < E && range.smpl[t] != 0; ++k)
      if (!IsValidNumber(block[k * stride + t])) range.smpl[t] = 0;
    anyOff = anyOff || range.smpl[t] == 0;
  }
  // A null mask means that the whole range is in the sample, so one that excludes nothing is
  // dropped. Entries that were off on arrival count as excluded too.
  if (!anyOff) range.smpl = nullptr;
  range.Validate();
}

// The order of the tests decides: a fixed or single weight is named whatever its form, and the
// form matters only under continuous updating. The form was built from kMCov flags in SetupGMM and
// is tested here with the kNLSys ones, so the two sets have to agree in value.
const char* Heading(bool instruments, int update, int form) {
  if (!instruments) return "Non-Linear System Zezorotion";
  if (update == kWeightsFixed) return "GMM-Input Weight Matrix";
  if (update == kWeightsOnce) return "GMM-Single Weight Matrix";
  if (form & kNLSysNoDependence) return "GMM-No ZU Dependence";
  if (form & kNLSysGrouped) return "GMM-Grouped Weight Matrix";
  if (form & kNLSysDependent) return "GMM-Continuously Updated Weight Matrix";
  return "GMM-Factored Weight Matrix";
}

// The GMM set-up: instruments, W_z, mask, centring, the form, the system weight and the
// update mode. Returns the moment count the J test starts from.
struct GMMSetup {
  GMMINFO gmm;
  long jMoments = 0;
  double* systemWeight = nullptr;
  int form = kNLSysFactored;
  int update = kWeightsContinuous;
};

// Fit must have run the covariance's Setup before this, since the form starts from mcov.flags and
// also depends on mcov.lags. The final form is written back to mcov, so that estimator and
// covariance work from the same one.
void SetupGMM(GMMSetup& s, SYSREGINFO& shape, MCOVINFO& mcov, const RANGE& range, long E, long K, long T) {
  GMMINFO& g = s.gmm;
  const long L = long(NumberInstruments);
  g.SetupBlocks(L, K);
  for (long i = 0; i < L; ++i) {
    SERIES* z = InstrumentTable[i].series;
    // Moving the pointer back by the lag lets element t read the lagged value: with lag 2, element
    // 10 is the series at entry 8. A computed series, or one without stored data, gets null as it
    // has no array to point into.
    g.instrumentSeries[i] = z == nullptr || z->computed || z->Data() == nullptr
                                ? nullptr
                                : reinterpret_cast<double*>(z->Data()) - InstrumentTable[i].lag;
  }
  SYSGMMOPTIONS o;
  o.instrumentWeight = MatrixOption(kNlsystemOptWma);
  o.inverseInstrumentWeight = MatrixOption(kNlsystemOptIwm);
  SetInstrumentWeights(&g, o, range);
  const SYSGMMMATRIX mask = MatrixOption(kNlsystemOptMas);
  // M is the number of moment conditions under the mask. It sizes the weight, the mean and the
  // centre below, so the mask has to be read first.
  const long M = GMMSetupMask(&g, E, mask);
  shape.nEquations = E;
  shape.nCoefficients = K;
  shape.GMMSetupBlocks(&g);
  g.mcov = &mcov;
  const bool centre = OptionInteger(kNlsystemOptCen) == 1;
  if (centre) g.zuMean = TempDoubles(M);
  if (OptionGiven(kNlsystemOptZum)) {
    const SYSGMMMATRIX z = MatrixOption(kNlsystemOptZum);
    // Takes a row of M or a column of M; the column may also come with a column count of 0.
    if (!((z.rows == 1 && z.columns == M) || (z.rows == M && z.columns <= 1)))
      error(msg::kWrongDimensions, int(M), 1, int(z.rows), int(z.columns));
    g.zuCentre = const_cast<double*>(z.data);
  }
  int form = mcov.flags;
  // Plain dependence is relaxed only when nothing calls for the general form: the Zud option is
  // not 1, and there is no centring, no supplied mean and no mask.
  if (OptionInteger(kNlsystemOptZud) != 1 && !centre && !OptionGiven(kNlsystemOptZum) && mask.name == nullptr &&
      form == kMCovDependent)
    form = kMCovNoDependence;
  // With no lags the no-dependence form reduces to the factored one. This follows the step above,
  // so a dependent form with zero lags can pass through both and end as factored.
  if (form == kMCovNoDependence && mcov.lags == 0) form = kMCovFactored;
  // The centring bit goes in last because the tests above compare the whole form for equality and
  // would fail with it set.
  if (centre) form |= kMCovCentred;
  mcov.flags = form;
  s.form = form;
  s.jMoments = M;
  const double* isw = SquareOption(kNlsystemOptIsw, M);
  // An inverse weight takes precedence: when Isw is given, Sw is neither read nor checked for
  // size.
  const double* sw = isw == nullptr ? SquareOption(kNlsystemOptSw, M) : nullptr;
  if (isw != nullptr) {
    // symalg inverts in place, so it is given a copy and the user's matrix keeps its values. Its
    // return value replaces M as the moment count for the J test.
    s.systemWeight = TempDoubles(PackedSize(M));
    std::memcpy(s.systemWeight, isw, sizeof(double) * size_t(PackedSize(M)));
    s.jMoments = symalg(s.systemWeight, M, SYMALG_INVERSE, nullptr, nullptr);
  } else if (sw != nullptr) {
    s.systemWeight = TempDoubles(PackedSize(M));
    std::memcpy(s.systemWeight, sw, sizeof(double) * size_t(PackedSize(M)));
  } else if (!(form & kMCovFactored) && M > T) {
    // Without a supplied weight, an unfactored one must be estimated from T observations and
    // cannot have full rank with more moments than that: M = 30 with T = 25 stops here.
    error(msg::kMomentConditionCount, int(M), int(T));
  } else if ((form & kMCovFactored) && OptionGiven(kNlsystemOptIwm)) {
    // With a supplied Iwm the instruments count by the rank of their weight, once per equation:
    // rank 4 with 3 equations gives 12 moments.
    s.jMoments = g.wRank * E;
  }
  const bool given = s.systemWeight != nullptr;
  // An explicit Upd wins over everything. Otherwise a supplied system weight stays fixed, Sec at 1
  // or a factored form with Cv computes the weight once, and the rest update it continuously.
  if (OptionGiven(kNlsystemOptUpd)) s.update = int(OptionInteger(kNlsystemOptUpd));
  else if (given) s.update = kWeightsFixed;
  else if (OptionInteger(kNlsystemOptSec) == 1 || ((form & kMCovFactored) && OptionGiven(kNlsystemOptCv)))
    s.update = kWeightsOnce;
  else s.update = kWeightsContinuous;
}

// The final system weight by moments, the Kronecker product written out when factored.
void WriteSystemWeight(MATRIX* swo, SYSREGINFO& sys, GMMINFO& g, bool factored, const double* weight) {
  const long M = g.nMoments;
  auto* out = static_cast<double*>(swo->Write(M, M));
  if (factored) {
    SysMCovBase(out, &sys, &g, 0, RANGEINFO{});
  } else {
    std::memcpy(out, weight, sizeof(double) * size_t(PackedSize(M)));
  }
}

// One NLSYSTEM: the equations, the sample and the settings, the fit, then the record, the
// report and the outputs.
struct NLSystemRun {
  bool instruments = false;
  RANGE range;
  SystemContext c;
  long E = 0;  // equations
  REGRESSIONINFO r;
  long K = 0;  // free parameters
  RobustSettings robust;
  SERIES** residSeries = nullptr;
  const double* cv = nullptr;
  NLLSSETTINGS settings;
  NONLININFO nl;
  SYSREGINFO sys;
  NLSYSTEMRESULT fit;
  GMMSetup gs;
  NLSYSTEMPROBLEM problem;
  bool noPass = false;
  bool computed = false;

  // The equations, the parameters and the sample they share.
  void Sample() {
    const ParamEntries entries = ParamRange(1);
    range = RANGE(entries.start, entries.end);
    range.startDefaulted = int16_t(entries.start == kEntryNotGiven);
    range.endDefaulted = int16_t(entries.end == kEntryNotGiven);
    range.open = int16_t(range.startDefaulted || range.endDefaulted);

    // The equations come before the parameter set and the sample options because their dependents
    // narrow the range. Under FRM this call also validates the range.
    ReadEquations(c, range);
    E = long(c.equations.size());
    for (Equation& q : c.equations) {
      // FRM's equations have no formula of their own: their code stays null, which also sends them
      // past the kernel compilation below.
      if (q.formula == nullptr) continue;
      q.code = q.formula->Code();
      if (q.code == nullptr || !FormulaPrepare(q.code)) error(msg::kFormulaNotDefined, q.formula->name);
      q.dependent = q.formula->dependent;
      if (q.dependent != nullptr) range.RefineFromSeriesLag(q.dependent, 0);
    }
    c.kernels.resize(size_t(E));
    c.byColumn.assign(size_t(E), 0);
    for (long k = 0; k < E; ++k) {
      const int64_t* code = c.equations[size_t(k)].code;
      // A formula that the kernel does not take keeps flag 0 and is evaluated entry by entry, so a
      // refusal is not an error.
      c.byColumn[size_t(k)] = code != nullptr && UseFormulaKernel(c.kernels[size_t(k)], code) ? 1 : 0;
    }
    range.Validate();
    c.only = PreparedOption(kNlsystemOptOnl);
    c.startup = PreparedOption(kNlsystemOptSta);
    c.reject = PreparedOption(kNlsystemOptRej);
    c.estimate = PreparedOption(kNlsystemOptEst);
    c.jacobian = PreparedOption(kNlsystemOptJac);

    // Fills the parameter bindings and r together; K can be read only afterwards.
    NLParmProcess(OptionObject<PARMSET>(kNlsystemOptPar), &c.parms, &r);
    K = long(c.parms.nparms);

    range.SMPLSetFromFRML(OptionObject<int64_t>(kNlsystemOptSmp));
    for (Equation& q : c.equations)
      if (q.dependent != nullptr) range.SMPLRefineFromSeriesLag(q.dependent, 0);
    // Instruments narrow both the range and the sample at their own lags, so that each entry kept
    // has its lagged instrument values.
    if (instruments) {
      for (int64_t i = 0; i < NumberInstruments; ++i)
        range.RefineFromSeriesLag(InstrumentTable[i].series, long(InstrumentTable[i].lag));
      for (int64_t i = 0; i < NumberInstruments; ++i)
        range.SMPLRefineFromSeriesLag(InstrumentTable[i].series, long(InstrumentTable[i].lag));
    }
    ReadRobustSettings(&robust, &range, kNlsystemOptRob, kNlsystemOptLag, kNlsystemOptLwi, kNlsystemOptLwf,
                     kNlsystemOptDam, kNlsystemOptClu);
    range.Validate();
    // The context keeps a pointer to this object's own range, so the run must not be moved or
    // copied from here on. Later changes to the range, such as the masking in Fit, are seen by
    // Residuals through it.
    c.range = &range;
  }

  // Outputs sized before data pointers are taken: extending a series moves its values.
  void Outputs() {
    MATRIX* residTargets = OptionObject<MATRIX>(kNlsystemOptRes);
    residSeries = residTargets != nullptr
                               ? reinterpret_cast<SERIES**>(MatrixSeriesHandles(residTargets, E, 1))
                               : nullptr;
    for (Equation& q : c.equations)
      if (q.dependent != nullptr) q.data = LaggedData(q.dependent, 0);

    // A residual covariance supplied by the user, E x E. When present, the fit takes it as given
    // and Record does not count its elements as free parameters.
    cv = SquareOption(kNlsystemOptCv, E);
  }

  void Settings() {
    settings.optimiser = OptimiserOptions(kNlsystemOptTra, kNlsystemOptIte, kNlsystemOptSub, kNlsystemOptCvc);
    settings.stageCount = 1;
  }

  void Fit() {
    {
      // The inner block ends this scope before the reporting steps. All evaluation of formulas for
      // the fit happens inside it.
      SeriesTScope scope;
      if (c.estimate != nullptr) ScalarValue(c.estimate, range.start);
      // The start: entries where any residual cannot be computed leave every equation.
      const int64_t stride = range.end + 1;
      double* first = TempDoubles(long(stride * E));
      double logJ = 0;
      if (!Residuals(r.Coefficients, first, stride, &logJ, nullptr, &c)) error(msg::kNoUsableEntries);
      // Reads the coefficients back from the parameters themselves, as the formulas just run may
      // have assigned to them. The estimator then starts from the values actually in force.
      for (long i = 0; i < K; ++i) r.Coefficients[i] = *c.parms.parmaddr[i];
      MaskUncomputable(range, first, stride, E);
      long T = 0;
      // Counted after the masking, as SetupGMM compares the number of moments with the entries
      // that really remain.
      for (int64_t t = range.start; t <= range.end; ++t) T += range.InSample(t) ? 1 : 0;

      // Has to come before SetupGMM, which takes its starting form from this covariance and may
      // change it.
      r.Covariance[1].Setup(robust.lagGiven ? &robust.lags : nullptr, robust.window, robust.userWeights,
                            robust.userCount, robust.dampGiven ? &robust.damp : nullptr, robust.clusters, range, 0);
      problem.nEquations = E;
      problem.nParameters = K;
      problem.b = r.Coefficients;
      // The problem gets its range only after MaskUncomputable has fixed the sample.
      problem.range = range;
      problem.residuals = Residuals;
      problem.user = &c;
      problem.beforeIteration = BeforeIteration;
      problem.jacobian = c.jacobian != nullptr;
      problem.separable = c.vector == nullptr;
      problem.sigmaGiven = cv;
      problem.mcov = &r.Covariance[1];
      if (instruments) {
        SYSREGINFO shape;
        SetupGMM(gs, shape, r.Covariance[1], range, E, K, T);
        gs.gmm.instruments.smplFunc = range.smpl != nullptr ? StdSMPLFunc : nullptr;
        gs.gmm.instruments.smplData = range.smpl;
        problem.gmm = &gs.gmm;
        problem.form = gs.form;
        problem.updateMode = gs.update;
        problem.systemWeight = gs.systemWeight;
      }
      if (c.parms.nconstraints > 0) {
        problem.binding = &c.parms;
        problem.constraints = ConstraintsAt;
        problem.penaltyFactor = Held(baseNonlin).penalty;
      }
      // Passes run from 0 to ITERS, or from 1 when the weight is computed once.
      const bool single = instruments && gs.update == kWeightsOnce;
      // An iteration limit of 20 allows 21 passes, or 20 with a single weight. So only a single
      // weight with a limit of 0 leaves no pass at all.
      const int64_t passes = settings.optimiser.iterLimit + (single ? 0 : 1);
      settings.stages[0] = {kStageGaussNewton, passes};
      if (passes == 0) noPass = true;
      NLSystemFit(problem, settings, nl, sys, fit);
      // The estimator may have evaluated some other point last, so the final coefficients are
      // stored again before anything else reads the parameters.
      NLParmStore(&c.parms, r.Coefficients);
    }
    nl.method = StageMethodCode(kStageGaussNewton, c.parms.nconstraints > 0);
    // A single weight with no pass left estimates nothing: no criterion, no covariance.
    if (noPass) {
      fit.funcVal = missing;
      nl.status = kStatusNoConvergence;
    }
    // Record and Likelihood use this to leave out the robust errors and the log likelihood when
    // there is no valid criterion.
    computed = IsValidNumber(fit.funcVal);
  }

  // The record, with robust errors and the J statistic where asked for.
  void Record() {
    r.KindFlags = kRegHasRange;
    r.Range = range;
    r.Dependent = nullptr;
    r.NReg = r.Entries = K;
    r.Rank = fit.rank;
    // An estimated residual covariance adds its distinct elements: K = 5 and E = 3 give 5 + 6 =
    // 11, but 5 when Cv is supplied.
    r.NFree = K + (cv != nullptr ? 0 : E * (E + 1) / 2);
    r.StatisticType = 2;
    r.HaveCovariance = int16_t(computed);
    r.LeastSquares = 0;
    r.NObs = fit.nobs;
    r.FuncVal = fit.funcVal;
    r.UZWZU = fit.funcVal;
    std::copy(fit.covariance, fit.covariance + PackedSize(K), r.CrossProducts);
    if (robust.given && computed) {
      // The sandwich is written over r.CrossProducts, so the plain covariance it starts from is
      // handed over in a separate copy.
      double* bread = TempDoubles(PackedSize(K));
      std::copy(fit.covariance, fit.covariance + PackedSize(K), bread);
      if (instruments) {
        gs.gmm.RobustSetup(bread);
        sys.GMMRobust(&gs.gmm, range, bread, r.CrossProducts);
      } else {
        sys.MDRobust(&r.Covariance[1], range, bread, r.CrossProducts);
      }
      r.CovarianceNote = 1;
    }
    if (instruments) {
      r.JStat = fit.funcVal;
      // Degrees of freedom are the moments less the rank of the estimates, and never below zero:
      // 12 moments with rank 5 give 7.
      r.JDegrees = double(std::max<long>(gs.jMoments - fit.rank, 0));
      r.JForm = -1;
      // The robust J needs the moment covariance of the robust sandwich, as in NLLS.
      if (OptionGiven(kNlsystemOptJro) && robust.given && computed) {
        gs.gmm.RobustSetup(fit.covariance);
        // With Jro at 1 the statistic itself is replaced by a robust one. Any other value keeps
        // the criterion as the statistic and adjusts its significance instead.
        if (OptionInteger(kNlsystemOptJro) == 1) {
          r.JStat = gs.gmm.RobustJStatistic();
          r.JForm = 1;
        } else {
          // The significance reads W over the moments: the factored form writes it out.
          if (sys.kronecker) SysMCovBase(gs.gmm.wMatrix, &sys, &gs.gmm, 0, range);
          r.JSignif = gs.gmm.JRobustSignif(fit.funcVal);
          r.JForm = 2;
        }
      }
      if (auto* swo = OptionObject<MATRIX>(kNlsystemOptSwo); swo != nullptr)
        WriteSystemWeight(swo, sys, gs.gmm, sys.kronecker != FALSE, fit.weight);
    }
  }

  void Likelihood() {
    // S of the plain final residuals, and the Gaussian log likelihood with any Jacobian term.
    if (auto* cvo = OptionObject<MATRIX>(kNlsystemOptCvo); cvo != nullptr) {
      auto* d = static_cast<double*>(cvo->Write(E, E));
      std::memcpy(d, fit.sigma, sizeof(double) * size_t(PackedSize(E)));
    }
    const double logdet = RegressionSystemDeterm(fit.sigma, E);
    const double T = double(fit.nobs);
    // E stands in for the trace term, which equals E when S is the residuals' own covariance. With
    // T = 100, E = 2, a log determinant of 0 and no Jacobian, this gives -183.79 - 100 = -283.79.
    // GMM and failed fits report missing.
    r.LogL = instruments || !computed || IsMissing(logdet)
                 ? missing
                 : -T * E * kHalfLogTwoPi - 0.5 * T * (logdet + E) + fit.logJacobian;
  }

  // The report and the results; a fit that did not converge says so even when the report
  // is not shown.
  void End() {
    const int form = instruments ? gs.form : 0;
    char heading[256];
    std::snprintf(heading, sizeof heading, "%s", Heading(instruments, gs.update, form));
    if (instruments && (form & kNLSysCentred)) {
      // Trailing blanks are cut so that the suffix follows after exactly one space; n ends as the
      // trimmed length, which bounds what strncat may append.
      size_t n = std::strlen(heading);
      while (n > 0 && (heading[n - 1] == ' ' || heading[n - 1] == '\t' || heading[n - 1] == '\xA0' ||
                       heading[n - 1] == '\xFE'))
        heading[--n] = '\0';
      std::strncat(heading, " with Centering", sizeof heading - n - 1);
    }

    RegressionEnding ending;
    ending.print = OptionInteger(kNlsystemOptPri) == 1 ? TRUE : FALSE;
    ending.title = OptionText(kNlsystemOptTit);
    ending.model = heading;
    ending.method = OptimiserMethodName(nl.method);
    ending.optimiser = &nl;
    ending.sayUnconverged = true;  // even when the report is not shown
    ending.binding = &c.parms;
    ending.covarianceNote = true;
    ending.statistics = kStatsObservations | kStatsRecount |
                        (instruments ? kStatsFunctionValue | kStatsJ : kStatsLogL);
    ending.range = &range;
    // The callback runs inside EndRegression and works on this object's r, so EquationRows has to
    // undo its own changes to the record.
    ending.rows = [&](REGOUT& out, REGRESSIONINFO&) { EquationRows(out); };
    ending.printCovariance = OptionInteger(kNlsystemOptVcv) == 1 ? TRUE : FALSE;
    ending.results = kRegVarBeta | kRegVarObs | kRegVarStdErrs | kRegVarSave;
    EndRegression(&r, ending);
  }

  // Each equation's fit, without the system's coefficients deducted.
  void EquationRows(REGOUT& out) {
    // Offsets the K coefficients of the whole system, which belong to no single equation. It is
    // reset after the loop, together with the dependent and the observation count, so that the
    // system's record is left as it was.
    r.SecondCorrection = -K;
    for (long k = 0; k < E; ++k) {
      const Equation& q = c.equations[size_t(k)];
      // Under GMM an equation without a dependent gets no row; under minimum distance it is still
      // shown.
      if (instruments && q.dependent == nullptr) continue;
      r.Dependent = q.dependent;
      ShowSystemEquation(out, &r, fit.resid + k * fit.stride, q.data, range);
    }
    r.SecondCorrection = 0;
    r.Dependent = nullptr;
    r.NObs = fit.nobs;
  }

  void Results() {
    SetResultNumber("%FUNCVAL", r.FuncVal);
    SetResultNumber("%LOGL", r.LogL);
    SetResultNumber("%NFREE", double(r.NFree));
    SetResultNumber("%NVAR", double(E));
    SetResultNumber("%UZWZU", r.UZWZU);
  }

  // Residual series and derivatives over the range.
  void SeriesOutputs() {
    if (residSeries != nullptr) {
      for (long k = 0; k < E; ++k) {
        // A series that cannot be written is skipped without stopping the others. Entries in the
        // range but out of the sample are set to missing, so no old values survive there.
        double* o = WriteSeries(residSeries[k], range);
        if (o == nullptr) continue;
        for (int64_t t = range.start; t <= range.end; ++t)
          o[t] = range.InSample(t) ? fit.resid[k * fit.stride + t] : missing;
      }
    }
    if (auto* der = OptionObject<MATRIX>(kNlsystemOptDer); der != nullptr && K > 0) {
      auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(der, E, K));
      for (long j = 0; j < K; ++j)
        for (long k = 0; k < E; ++k) {
          // Handles and derivative columns share one layout, equations running fastest: with E =
          // 2, parameter 1 of equation 0 is element 2.
          double* o = WriteSeries(series[j * E + k], range);
          if (o == nullptr) continue;
          const double* d = fit.derivatives + (j * E + k) * fit.stride;
          for (int64_t t = range.start; t <= range.end; ++t) o[t] = range.InSample(t) ? d[t] : missing;
        }
    }
  }

  void ResidualCovariance() {
    if (OptionInteger(kNlsystemOptSig) == 1) {
      auto* names = static_cast<REGLABEL*>(EMemoryManager::AllocTemp(uint64_t(E), sizeof(REGLABEL)));
      for (long k = 0; k < E; ++k) {
        const Equation& q = c.equations[size_t(k)];
        // The label is the dependent's name, else the formula's, else a number counted from 1.
        // FRM's equations have neither name, so they appear as Residual(1), Residual(2) and so on.
        if (q.dependent != nullptr) std::snprintf(names[k], sizeof(REGLABEL), "%s", SeriesNameOf(q.dependent));
        else if (q.formula != nullptr && q.formula->name[0] != '\0')
          std::snprintf(names[k], sizeof(REGLABEL), "%s", q.formula->name);
        else std::snprintf(names[k], sizeof(REGLABEL), "Residual(%ld)", k + 1);
      }
      RegressionOutputVCV("Covariance\\Correlation Matrix of Residuals", names, fit.sigma, E, nullptr, TRUE);
    }
  }
};

}  // namespace

// The order of the calls matters, as each step reads what earlier ones left in run: Outputs needs
// the equation count from Sample, Fit needs the data pointers from Outputs, and everything after
// Fit reads its result. The instruments flag has to be set before Sample, which narrows the range
// by them.
void NLSystemInstruction() {
  NLSystemRun run;
  run.instruments = OptionInteger(kNlsystemOptIns) == 1;
  if (run.instruments && NumberInstruments == 0) error(msg::kNoInstruments);
  run.Sample();
  run.Outputs();
  run.Settings();
  run.Fit();
  run.Record();
  run.Likelihood();
  run.End();
  run.Results();
  run.SeriesOutputs();
  run.ResidualCovariance();
}

}  // namespace zota
