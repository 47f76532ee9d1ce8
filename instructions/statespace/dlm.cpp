// DLM: a linear state-space model whose matrices are formulas of the entry and of free
// parameters, filtered, smoothed, simulated or solved as a control problem, and its
// parameters estimated by likelihood. The handler reads the options, sizes the model from
// the inputs at the start entry, hands the suppliers to the engine, runs the passes of the
// estimator and reports.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/state_space/dlm_model.h"
#include "estimators/work_arrays.h"
#include "functions/matrix/matrix_ops.h"
#include "instructions/nonlinear/nonlinear_support.h"
#include "instructions/statespace/dlm_inputs.h"
#include "instructions/statespace/dlm_instructions.h"
#include "language/eval/formula_kernel.h"
#include "language/code/interpreter_state.h"
#include "language/code/rpn_code.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/parmset.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/variable_factory.h"
#include "numerics/optimisers/front_end.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// A state-space model given as formulas is sized, wired to an engine, run and reported. SizeModel
// evaluates the inputs once at the start entry, and the Install functions then give the engine
// suppliers that evaluate formulas or store results entry by entry. During estimation the
// optimiser calls back through Accept, which stores the trial parameters and bumps a generation
// counter, so that cached input values are computed afresh. The DLMRUN is shared by all of this
// through raw pointers, so it must stay in place until the passes end. Parameters are bound before
// the model is built, and G is installed after the presample mode is set.
constexpr const char* kLabels[kInputCount] = {"A", "B", "C", "F", "Y", "SW", "SV", "SX0",
                                              "X0", "Q", "R", "Z", "MU", "SH0", "Disc"};
// This table, kLabels and the layout table in InstallInputs share the order of the kIn indices, so
// a new input needs the same position in each of them.
constexpr int kInputSlots[kInputCount] = {kDlmOptA,   kDlmOptB,  kDlmOptC, kDlmOptF, kDlmOptY,
                                          kDlmOptSw,  kDlmOptSv, kDlmOptSx0, kDlmOptX0, kDlmOptQ,
                                          kDlmOptR,   kDlmOptZ,  kDlmOptMu, kDlmOptSh0, kDlmOptDis};

// The values are those of the variance option, which BuildDlmModel clamps to 1 through 3. Both
// modes other than kVarianceKnown add one to the free parameters and set %VARIANCE.
enum VarianceMode : int { kVarianceKnown = 1, kVarianceConcentrated = 2, kVariancePrior = 3 };

// The instruction's side of the evaluation: the bound parameters, the per-point checks and
// the inputs, whose cached values each new point makes stale.
struct DLMRUN {
  DLMINFO info;
  NLPARMWORKINGINFO parms;
  bool bound = false;
  // The input suppliers hold the address of this counter, so one increment makes the cached values
  // of every input stale.
  uint64_t generation = 0;
  int64_t start = 0;
  int64_t *startup = nullptr, *reject = nullptr, *onlyif = nullptr, *zezorote = nullptr;
  DLMARRAYSPEC inputs[kInputCount];
  DLMARRAYSPEC vdi;
  DLMSERIESSPEC outputs[10];
  DLMHOOKS hooks;
  FORMULAKERNEL observed;  // the column road of one observable
  bool unevaluated = false;  // the final evaluation failed and was warned of
};

// The counter moves even when b is null, because the inputs must be read again for a new
// evaluation at unchanged parameters. The new values are stored before the checks, whose formulas
// may read them.
bool Accept(const double* b, void* data) {
  auto& run = *static_cast<DLMRUN*>(data);
  ++run.generation;
  if (b != nullptr && run.bound) NLParmStore(&run.parms, b);
  return PointPassesChecks(run.onlyif, run.startup, run.reject, run.start);
}

// The formula is evaluated for its side effects at the start entry, and its value is dropped.
void Zezorote(void* data) {
  auto& run = *static_cast<DLMRUN*>(data);
  ScalarFormulaValue(run.zezorote, run.start);
}

// The constraint formulas read the parameters from their variables, so the trial point has to be
// stored there first.
void Constraints(const double* b, double* c, int16_t* sense, void* data) {
  auto& run = *static_cast<DLMRUN*>(data);
  NLParmStore(&run.parms, b);
  NonlinConstraintValues(&run.parms, c, sense);
}

// A diffuse start is tested first and gives a warning whether or not the evaluation is the final
// one. Any other problem stops the instruction during the passes, but in the final evaluation it
// sets unevaluated, so the instruction goes on and blanks its outputs.
void StartProblem(int32_t problem, bool final, void* data) {
  if (problem == kDLMStartDiffuse) {
    warn(msg::kDiffuseInitialStates);
    return;
  }
  if (final) {
    warn(msg::kModelNotEvaluated);
    static_cast<DLMRUN*>(data)->unevaluated = true;
    return;
  }
  error(problem == kDLMStartNotEvaluated ? msg::kModelNotEvaluated : msg::kModelEvaluationFailed);
}

// A format may use neither, one or both of a and b, since surplus arguments to snprintf are
// ignored. A longer text is cut to fit the 48 characters.
[[noreturn]] void Mismatch(long rows, long columns, const char* what, const char* format, long a, long b) {
  char needs[48];
  std::snprintf(needs, sizeof needs, format, a, b);
  error(msg::kWrongMatrixShape, rows, columns, what, needs);
}

// The model's sizes from the inputs at the start entry.
struct SIZES {
  long n = 0, r = 0, p = 0, s = 0;
};

// The order of the blocks matters, because each input either sets a size that is still zero or is
// checked against what earlier ones set. The discount is left out here, as it sizes nothing and is
// checked in InstallInputs.
SIZES SizeModel(int64_t* const* codes, long t) {
  SIZES z;
  DLMValueShape shape[kInputCount];
  for (int i = 0; i < kInputCount; ++i)
    if (codes[i] != nullptr && i != kInDIS) shape[i] = DLMEvaluateShape(codes[i], t, kLabels[i]);
  if (codes[kInA] != nullptr) {
    const DLMValueShape& a = shape[kInA];
    if (a.rows != a.columns) Mismatch(a.rows, a.columns, "DLM-A matrix", "NxN", 0, 0);
    z.n = a.rows;
  }
  if (codes[kInF] != nullptr) {
    const DLMValueShape& f = shape[kInF];
    // The rows of F are compared with A when A was given. Without A they set the number of states
    // themselves.
    if (codes[kInA] != nullptr && f.rows != z.n) Mismatch(f.rows, f.columns, "DLM-F matrix", "%ldx* to match A", z.n, 0);
    z.n = f.rows;
    z.s = f.columns;
  }
  if (codes[kInSW] != nullptr) {
    // SW is symmetric, so its column count stands for both dimensions. With F it must equal the
    // columns of F. Without F the shocks enter the states directly, and a 3x3 SW gives s = 3 and,
    // if A is absent too, n = 3.
    const long k = shape[kInSW].columns;
    if (codes[kInF] != nullptr) {
      if (k != z.s) Mismatch(k, k, "DLM-SW matrix", "%ldx%ld to match F", z.s, z.s);
    } else {
      z.s = k;
      if (z.n != 0 && z.n != k) Mismatch(k, k, "DLM-SW matrix", "%ldx%ld to match A", z.n, z.n);
      if (z.n == 0) z.n = k;
    }
  }
  // Y may come as a row or a column, so the longer side is the number of observables.
  if (codes[kInY] != nullptr) z.p = std::max(shape[kInY].rows, shape[kInY].columns);
  if (codes[kInC] != nullptr) {
    const long a = shape[kInC].rows, b = shape[kInC].columns;
    const long n0 = z.n, p0 = z.p;
    // C is NxP, and a size still unknown is taken from the side that does not match the known one.
    // With two observables and a 4x2 C, b equals p0, so n becomes 4. With n = 4 known and no Y,
    // the same C gives p = 2.
    z.n = n0 != 0 ? n0 : a == p0 ? b : b == p0 ? a : 0;
    z.p = p0 != 0 ? p0 : a == z.n ? b : b == z.n ? a : 0;
    const bool fits = a == z.n && b == z.p;
    if (!fits && z.p > 1) Mismatch(a, b, "DLM-C matrix", "%ldx%ld to match A and Y", z.n, z.p);
    // A single observable may have its C written as a row, so 1x4 passes for four states. With
    // more observables a transposed C is refused just above.
    if (!fits && z.p == 1 && !(a == 1 && b == z.n))
      Mismatch(a, b, "DLM-C matrix", "%ldx%ld to match A and Y", z.n, z.p);
  }
  if (codes[kInB] != nullptr) {
    const DLMValueShape& b = shape[kInB];
    // B is checked last because by now n is settled, whichever input supplied it.
    if (b.rows != z.n) Mismatch(b.rows, b.columns, "DLM-B matrix", "%ldx* to match A", z.n, 0);
    z.r = b.columns;
  }
  // Nothing sized the state: the engine cannot run.
  if (z.n <= 0) error(msg::kRequires, "DLM", "A, F, SW or C to give the number of states");
  return z;
}

// The inputs' codes: from a saved model with GET, else from the options.
void InputCodes(int64_t** codes) {
  if (OptionGiven(kDlmOptGet)) {
    auto* saved = OptionObject<DLM>(kDlmOptGet);
    // The first word is 1 once SaveModel has filled the model, so a variable that was declared but
    // not saved to is refused here.
    if (saved == nullptr || saved->words[0] != 1) error(msg::kRequires, "GET", "a model saved by SAV");
    // The saved words hold pointers as integers, and a zero word comes back as a null code,
    // meaning that the input is absent. With GET the input options themselves are not read.
    for (int i = 0; i < kInputCount; ++i) codes[i] = reinterpret_cast<int64_t*>(saved->words[1 + i]);
    return;
  }
  for (int i = 0; i < kInputCount; ++i) codes[i] = OptionGiven(kInputSlots[i]) ? OptionObject<int64_t>(kInputSlots[i]) : nullptr;
}

void SaveModel(int64_t* const* codes) {
  auto* target = OptionObject<DLM>(kDlmOptSav);
  if (target == nullptr) return;
  int64_t copies[kInputCount] = {};
  // All copies are made before anything old is freed, because GET and SAV may name the same model,
  // and codes then points at the very blocks about to go. Running out of memory also leaves the
  // earlier model whole.
  for (int i = 0; i < kInputCount; ++i) {
    if (codes[i] == nullptr) continue;
    const int64_t cells = codes[i][kRpnLength];
    // The copies are permanent, since the saved model is meant to outlast this instruction.
    auto* copy = static_cast<int64_t*>(EMemoryManager::AllocPerm(uint64_t(cells), sizeof(int64_t)));
    if (copy == nullptr) error(msg::kNoMemory, double(cells) * 8.0);
    std::memcpy(copy, codes[i], sizeof(int64_t) * size_t(cells));
    copies[i] = reinterpret_cast<int64_t>(copy);
  }
  // The copies replace the ones saved before, which this instruction no longer reads.
  if (target->words[0] == 1)
    for (int i = 0; i < kInputCount; ++i)
      if (target->words[1 + i] != 0) EMemoryManager::FreePerm(reinterpret_cast<void*>(target->words[1 + i]));
  target->words[0] = 1;
  for (int i = 0; i < kInputCount; ++i) target->words[1 + i] = copies[i];
}

// Each given input gets its supplier with the shape it must keep at every entry.
void InstallInputs(DLMRUN& run, int64_t* const* codes, const SIZES& z, long t) {
  DYNAMICInfo& e = run.info.engine;
  const long n = z.n, r = z.r, p = z.p, s = z.s;
  struct Layout {
    long rows, columns;
    DLMShape shape;
    DPACCESS* access;
  };
  // One row per input, in index order: the dimensions it must keep, its storage form and the
  // engine member that receives its supplier.
  Layout layout[kInputCount] = {
      {n, n, kShapeFull, &e.A},        {n, r, kShapeFull, &e.B},       {n, p, kShapeFull, &e.C},
      {n, s, kShapeFull, &e.F},        {p, 1, kShapeColumn, &e.Y},     {s, s, kShapePackedSym, &e.SW},
      {p, p, kShapePackedSym, &e.SV},  {n, n, kShapePackedSym, &e.SX0}, {n, 1, kShapeColumn, &e.X0},
      {n, n, kShapePackedSym, &e.Q},   {r, r, kShapePackedSym, &e.R},  {n, 1, kShapeColumn, &e.Z},
      {p, 1, kShapeColumn, &e.MU},     {n, n, kShapePackedSym, &e.SH0}, {n, 1, kShapeColumn, &e.DISCOUNT},
  };
  if (codes[kInDIS] != nullptr) {
    // A scalar discount serves every state.
    const DLMValueShape d = DLMEvaluateShape(codes[kInDIS], t, "Disc");
    // For four states a 1x1 discount shrinks the layout to one row, and a 1x4 row is taken as well
    // as a column of four.
    if (d.rows == 1 && d.columns == 1) {
      layout[kInDIS].rows = 1;
    } else if (d.rows != n && !(d.rows == 1 && d.columns == n)) {
      Mismatch(d.rows, d.columns, "DLM-Discount matrix", "%ld-vector to match A", n, 0);
    }
  }
  for (int i = 0; i < kInputCount; ++i) {
    DLMARRAYSPEC& input = run.inputs[i];
    input.code = codes[i];
    input.label = kLabels[i];
    input.generation = &run.generation;
    input.ownLevel = run.info.range.end - run.info.range.start + 1 > kDLMLevelPerValue;
    // An absent input has its bookkeeping filled in but no supplier, which is how the engine sees
    // that it was not given.
    if (codes[i] == nullptr) continue;
    DLMInputLayout(input, layout[i].rows, layout[i].columns, layout[i].shape);
    // The observables and their means go through a different supplier from the other inputs.
    const bool observed = i == kInY || i == kInMU;
    *layout[i].access = {observed ? DPFRMLofY : DPFRMLofArrays, &input, DPSettleFRML};
  }
  if (OptionGiven(kDlmOptVdi)) {
    run.vdi.code = OptionObject<int64_t>(kDlmOptVdi);
    run.vdi.buffer = TempDoubles(1);
    // This can be read even when A is not given, because the loop sets ownLevel before it skips
    // absent inputs.
    run.vdi.ownLevel = run.inputs[kInA].ownLevel;
    e.VDI = {DPFRMLofReal, &run.vdi};
  }
}

// The series is checked for writing over the range before its data pointer is taken, and null
// passes through for an output that was not requested.
SERIES* Reserved(SERIES* series, const RANGEINFO& range) {
  if (series == nullptr) return nullptr;
  SERIES::WriteCheck(series, range);
  return series;
}

// The output series: arrays by entry through their suppliers, the scalar ones by data.
void InstallOutputs(DLMRUN& run, const SIZES& z, const RANGEINFO& range) {
  DYNAMICInfo& e = run.info.engine;
  const long n = z.n, p = z.p, s = z.s;
  struct Out {
    SERIES* series;
    long rows, columns;
    DPACCESS* access;
  };
  const Out outs[] = {
      {ParamSeries(3), n, 1, &e.states},
      {ParamSeries(4), n, n, &e.stateVars},
      {OptionObject<SERIES>(kDlmOptVha), p, 1, &e.VHAT},
      {OptionObject<SERIES>(kDlmOptSvh), p, p, &e.SVHAT},
      {OptionObject<SERIES>(kDlmOptWha), s, 1, &e.WHAT},
      {OptionObject<SERIES>(kDlmOptSwh), s, s, &e.SWHAT},
      {OptionObject<SERIES>(kDlmOptYha), p, 1, &e.YHAT},
      {OptionObject<SERIES>(kDlmOptGai), n, p, &e.GAIN},
  };
  int k = 0;
  for (const Out& o : outs) {
    DLMSERIESSPEC& output = run.outputs[k++];
    output.series = o.series;
    output.rows = o.rows;
    output.columns = o.columns;
    // The slot is used up even without a series, and BlankFailedOutputs skips such slots by the
    // same test.
    if (output.series == nullptr) continue;
    int64_t stride = 0;
    output.values = output.series->ArrayStorage(range, o.rows, o.columns, &stride);
    // When the series offers no common block for its arrays, the bounds and stride stay as they
    // were and the supplier has just the series to work through.
    if (output.values != nullptr) {
      output.first = long(range.start);
      output.last = long(range.end);
      output.stride = long(stride);
    }
    *o.access = {DPSeriesOfArrays, &output, DPSettleSeriesOfArrays};
  }
  if (!e.states.Given()) {
    // The filter carries the states through a buffer when no series takes them.
    auto* block = static_cast<DPARRAYBLOCK*>(EMemoryManager::AllocTemp(1, sizeof(DPARRAYBLOCK)));
    block->first = long(range.start);
    block->stride = n;
    // One vector of n values per entry, so 3 states over entries 1 to 100 take 300 numbers. The
    // block's first entry maps an entry number to its place.
    block->base = TempDoubles(n * long(range.end - range.start + 1));
    e.states = {DPVectorOfArrays, block};
  }
  auto scalar = [&](int slot) -> double* {
    SERIES* series = Reserved(OptionObject<SERIES>(slot), range);
    return series != nullptr ? reinterpret_cast<double*>(series->Data()) : nullptr;
  };
  e.likSeries = scalar(kDlmOptLik);
  e.sigSeries = scalar(kDlmOptSig);
  e.dfSeries = scalar(kDlmOptDfh);
}

void InstallG(DYNAMICInfo& e, long n, bool haveA, bool haveSW) {
  auto* g = OptionObject<MATRIX>(kDlmOptG);
  if (g == nullptr) return;
  MATRIX::Check(g);
  if (g->data == nullptr) error(msg::kArrayNotDimensioned, g->name);
  const WORKINGMATRIX view = WORKINGMATRIX::Of(g);
  // The row count of G is free and is passed on as nGRows, but its columns must match the states.
  if (view.cols != n) Mismatch(long(view.rows), long(view.cols), "DLM-G matrix", "rxN", 0, 0);
  if (!haveA || !haveSW) error(msg::kGNeedsAOrSw);
  double* G = TempDoubles(long(view.rows) * n);
  // The copy is stored by columns, with element (i, j) at i + j * rows, whatever layout the view
  // reads from.
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < view.rows; ++i) G[i + j * view.rows] = view.Get(i, j);
  e.G = SingleArray(G);
  e.nGRows = long(view.rows);
  // This overrides the presample option, so it has to follow the assignment in BuildDlmModel.
  e.presampleMode = 5;
}

// A choice outside 1 to kDLMSolve gives the fallback.
int32_t MethodChoice(int slot, int32_t fallback) {
  const int64_t c = OptionInteger(slot);
  return c >= 1 && c <= kDLMSolve ? int32_t(c) : fallback;
}

// The closing report and the regression results.
void Report(DLMRUN& run, REGRESSIONINFO& r, int32_t varianceMode, int32_t methodOption) {
  DLMINFO& d = run.info;
  NONLININFO& nl = d.nonlin;
  DYNAMICInfo& e = d.engine;
  const long n = long(run.parms.nparms);
  // The last point tried need not be the best one, so the final coefficients are put back into the
  // user's variables.
  NLParmStore(&run.parms, nl.coeffs);
  std::copy(nl.coeffs, nl.coeffs + n, r.Coefficients);
  // Even when the run holds a covariance, it is reported just for BFGS and Gauss-Newton as the
  // main method.
  const bool valid = d.haveCovariance && (methodOption == kDLMBFGS || methodOption == kDLMGaussNewton);
  r.KindFlags = kRegHasRange;
  r.NReg = r.Entries = r.Rank = n;
  // A variance that is not known counts as one more estimated parameter.
  r.NFree = n + (varianceMode != kVarianceKnown ? 1 : 0);
  r.StatisticType = 2;
  r.LeastSquares = 0;
  r.HaveCovariance = int16_t(valid);
  if (valid) {
    std::copy(d.covariance, d.covariance + PackedSize(n), r.CrossProducts);
    WarnUnidentified(r.Labels, r.CrossProducts, n);
  }
  // Entries used for conditioning drop out of the reported range: a start of 1 with a condition of
  // 4 gives 5. A control problem keeps its full range.
  r.Range.start = d.type == kDLMControl ? d.range.start : d.range.start + d.condition;
  r.Range.end = d.range.end;
  r.Range.smpl = nullptr;
  r.NObs = e.nObsUsed;
  r.FuncVal = r.LogL = d.value;

  const ReportStat stats[] = {
      {"Usable Observations", double(e.nObsUsed), -1},
      {"Rank of Observables", double(e.sumRank), -1},
      {d.type == kDLMControl ? "Function Value" : "Log Likelihood", d.value, 3},
      {"Concentrated Variance", e.variance, 3},
  };
  RegressionEnding ending;
  ending.print = OptionInteger(kDlmOptPri) == 1 ? TRUE : FALSE;
  ending.title = OptionText(kDlmOptTit);
  ending.model = "DLM";
  ending.method = OptimiserMethodName(nl.method);
  ending.optimiser = &nl;
  ending.sayUnconverged = true;  // even when the report is not shown
  ending.binding = &run.parms;
  ending.statistics = kStatsDates;
  ending.stats = stats;
  // The concentrated variance is the last row of stats, so a count of 3 leaves it out in the other
  // modes.
  ending.statCount = varianceMode == kVarianceConcentrated ? 4 : 3;
  ending.printCovariance = OptionInteger(kDlmOptVcv) == 1 ? TRUE : FALSE;
  ending.results = kRegVarBeta | kRegVarStdErrs | kRegVarSave;
  EndRegression(&r, ending);
}

}  // namespace

namespace {

// The kind of run and each pass's method and limits.
DLMPASSES ReadDlmPasses(DLMINFO& d) {
  d.type = int32_t(std::clamp<int64_t>(OptionInteger(kDlmOptTyp), kDLMFilter, kDLMConditional));
  DLMPASSES passes;
  passes.method = MethodChoice(kDlmOptMet, kDLMSolve);
  passes.pmethod = MethodChoice(kDlmOptPme, kDLMSimplex);
  passes.iterations = IterationLimit(kDlmOptIte, 100, "ITERATIONS");
  // Simulation draws new values, so preliminary iterations are switched off for both simulating
  // types.
  passes.piterations = d.type == kDLMSimulate || d.type == kDLMConditional ? 0 : IterationLimit(kDlmOptPit, 0, "PITERS");
  passes.temperature = OptionReal(kDlmOptT0, 0);
  if (IsMissing(passes.temperature)) passes.temperature = 0;
  return passes;
}

// A set is bound whenever a pass optimises, whatever METHOD says.
void BindDlmParameters(DLMRUN& run, const DLMPASSES& passes, REGRESSIONINFO& r) {
  DLMINFO& d = run.info;
  run.bound = passes.method != kDLMSolve || DLMMainMethod(passes, d.type, 1) != kDLMSolve;
  if (run.bound) NLParmProcess(OptionObject<PARMSET>(kDlmOptPar), &run.parms, &r);
  const long nFree = long(run.parms.nparms);
  // A null pointer tells the passes that there are no parameters to move.
  d.parms = run.bound ? &run.parms : nullptr;
  d.nonlin.CopySettings(OptimiserOptions(kDlmOptTra, kDlmOptIte, kDlmOptSub, kDlmOptCvc));
  OptimiserSetup(&d.nonlin, nFree);
  d.nonlin.negated = 1;
  // The optimiser starts from the present values of the user's variables.
  for (long i = 0; i < nFree; ++i) d.nonlin.coeffs[i] = *run.parms.parmaddr[i];
  // The address of run comes back to each callback as its untyped data argument. The constraint
  // callback is left null when the parameter set has no constraints.
  d.calls = {Accept, nullptr, run.bound && run.parms.nconstraints > 0 ? Constraints : nullptr, &run};
}

// The user's formulas; START is evaluated once, here.
void PrepareDlmFormulas(DLMRUN& run, const RANGE& range) {
  run.onlyif = PreparedFormulaOption(kDlmOptOnl);
  run.startup = PreparedFormulaOption(kDlmOptSta);
  run.reject = PreparedFormulaOption(kDlmOptRej);
  run.zezorote = PreparedFormulaOption(kDlmOptZez);
  if (run.zezorote != nullptr) run.info.calls.iteration = Zezorote;
  // The current entry is set before START is evaluated, so a formula that refers to it sees the
  // first entry of the range.
  evaltime = range.start;
  if (run.startup != nullptr) {
    DLMDetailScope detail("START");
    ScalarFormulaValue(run.startup, range.start);
  }
}

// One observable read by a plain formula comes as a column, once an evaluation (not with
// hooks, which may change what the formula reads between entries). A model the same at every
// entry may then freeze its variance recursion once it is steady, where the column has every
// entry of a range without gaps observed.
void InstallObservedColumn(DLMRUN& run, int64_t* const* codes, const SIZES& z, const RANGE& range) {
  const DLMHOOKS& h = run.hooks;
  if (z.p != 1 || h.pre != nullptr || h.mid != nullptr || h.post != nullptr || h.smoothed != nullptr) return;
  DLMARRAYSPEC& y = run.inputs[kInY];
  // When the formula cannot be read as a column, Y keeps the entry-by-entry supplier that
  // InstallInputs gave it.
  if (!DLMColumnInput(y, run.observed, long(range.start), long(range.end))) return;
  // The inputs the variance recursion reads; the others move only the means.
  constexpr int kVarianceInputs[] = {kInA, kInB, kInC, kInF, kInSW, kInSV, kInQ, kInR, kInDIS};
  // The recursion can settle when the range has no sample gaps, VDI is absent and each variance
  // input is either absent or the same at every entry. Z, MU or X0 may still vary or be given.
  bool invariant = range.smpl == nullptr && !run.info.engine.VDI.Given();
  for (int i : kVarianceInputs) invariant = invariant && (codes[i] == nullptr || !run.inputs[i].perEntry);
  // Only the address of autoLimit is handed over here, because whether the column is complete is
  // known once it has been read.
  if (invariant) y.complete = &run.info.engine.autoLimit;
}

// The model's sizes, inputs, outputs and hooks, checked; gives the variance mode.
int32_t BuildDlmModel(DLMRUN& run, int64_t* const* codes, const RANGE& range) {
  DLMINFO& d = run.info;
  DYNAMICInfo& e = d.engine;
  const SIZES z = SizeModel(codes, long(range.start));
  // A SCALE of 1 takes precedence over the variance option, whose value is otherwise clamped to 1
  // through 3.
  const int32_t varianceMode = OptionInteger(kDlmOptSca) == 1 ? kVarianceConcentrated
                                                              : int32_t(std::clamp<int64_t>(OptionInteger(kDlmOptVar), 1, 3));
  e.Setup(z.n, z.r, z.p, z.s);
  e.limit = long(std::max<int64_t>(OptionInteger(kDlmOptLim), 0));
  // EXACT gives mode 4 whatever PRESAMPLE says, and other values of PRESAMPLE are clamped to 1
  // through 4.
  e.presampleMode = OptionInteger(kDlmOptExa) == 1 ? 4 : int(std::clamp<int64_t>(OptionInteger(kDlmOptPre), 1, 4));
  e.varianceMode = varianceMode;
  e.priorDF = OptionReal(kDlmOptPdf, 0);
  e.priorScale = OptionReal(kDlmOptPsc, 0);
  InstallInputs(run, codes, z, long(range.start));

  if (d.type == kDLMControl && codes[kInB] == nullptr) error(msg::kControlNeedsB);
  if (codes[kInSW] == nullptr && OptionInteger(kDlmOptPre) == 1)
    error(msg::kRequires, "DLM", "SW when you use PRESAMPLE=ERGODIC");
  if (codes[kInY] != nullptr && codes[kInC] == nullptr) error(msg::kRequires, "DLM", "C when you use the Y option");

  InstallOutputs(run, z, range);
  InstallG(e, z.n, codes[kInA] != nullptr, codes[kInSW] != nullptr);
  e.nFree = long(OptionInteger(kDlmOptFre));
  if (d.type == kDLMControl) {
    auto* block = static_cast<DPARRAYBLOCK*>(EMemoryManager::AllocTemp(1, sizeof(DPARRAYBLOCK)));
    block->first = long(range.start);
    // The feedback needs an n by r matrix for each entry. The maximum keeps the stride above zero
    // if r is zero.
    block->stride = z.n * std::max(z.r, 1L);
    block->base = TempDoubles(block->stride * long(range.end - range.start + 1));
    e.feedback = {DPVectorOfArrays, block};
  }
  run.hooks.pre = OptionGiven(kDlmOptFpr) ? OptionObject<void>(kDlmOptFpr) : nullptr;
  run.hooks.mid = OptionGiven(kDlmOptFmi) ? OptionObject<void>(kDlmOptFmi) : nullptr;
  run.hooks.post = OptionGiven(kDlmOptFpo) ? OptionObject<void>(kDlmOptFpo) : nullptr;
  run.hooks.smoothed = OptionGiven(kDlmOptFsp) ? OptionObject<void>(kDlmOptFsp) : nullptr;
  DLMInstallHooks(run.hooks, e, z.n);
  // This comes after the hooks are read, since any hook rules the column out, and after
  // InstallInputs, whose supplier it refines.
  InstallObservedColumn(run, codes, z, range);
  d.condition = std::max<int64_t>(OptionInteger(kDlmOptCon), 0);
  d.hasY = codes[kInY] != nullptr;
  return varianceMode;
}

// After an evaluation that failed, the outputs hold whatever the filter left: NA from the
// entry where it failed on (from the start when no entry could be used), and over the whole
// range for the smoother, whose every value leans on the entries after it.
void BlankFailedOutputs(DLMRUN& run, const RANGE& range) {
  const DYNAMICInfo& e = run.info.engine;
  // On a range from 1 to 100 that failed at entry 40, the filter keeps 1 to 39 and loses 40 to
  // 100, while the smoother loses all 100.
  int64_t from = e.nFailed > 0 ? e.firstFailed : range.start;
  if (run.info.type == kDLMSmooth) from = range.start;
  for (DLMSERIESSPEC& output : run.outputs) {
    if (output.series == nullptr) continue;
    for (int64_t t = std::max(from, range.start); t <= range.end; ++t) {
      auto* element = static_cast<MATRIX*>(output.series->Reference(t));
      if (element == nullptr) continue;
      // Write is given the output's dimensions, so an element that was not yet sized gets its full
      // shape before it is filled with NA.
      auto* values = static_cast<double*>(element->Write(output.rows, output.columns));
      std::fill(values, values + element->Size(), missing);
    }
  }
}

// A control problem's last pass: the filter, or the solution from X0.
void SolveDlmControl(DLMRUN& run, int64_t* const* codes, const RANGE& range) {
  DLMINFO& d = run.info;
  DYNAMICInfo& e = d.engine;
  e.pass = 2;
  e.firstEntry = long(range.start);
  // The passes may have left input values cached, and this makes the last pass evaluate them
  // again.
  ++run.generation;
  // A shock variance for the states or the observables calls for the filter. Without either the
  // path is deterministic and is solved forward from X0.
  if (codes[kInSW] != nullptr || codes[kInSV] != nullptr) {
    e.KalmanFilter(&d.range);
  } else {
    const double* x0 = e.X0.At(long(range.start));
    e.DPSolve(x0, &d.range);
  }
}

}  // namespace

// The parameters are bound and START is run before the model is built, because sizing evaluates
// the input formulas, which may depend on both. Saving and reporting come after the passes, when
// the final values are known.
void DlmInstruction() {
  DLMRUN run;
  DLMINFO& d = run.info;
  DYNAMICInfo& e = d.engine;

  const ParamEntries entries = ParamRange(1);
  RANGE range(entries.start, entries.end);
  range.Validate();
  range.SMPLSetFromFRML(OptionGiven(kDlmOptSmp) ? OptionObject<int64_t>(kDlmOptSmp) : nullptr);
  // The sample formula can change which entries are usable, so the range is checked again before
  // its start is stored for the callbacks.
  range.Validate();
  d.range = range;
  run.start = range.start;

  const DLMPASSES passes = ReadDlmPasses(d);
  REGRESSIONINFO r;
  BindDlmParameters(run, passes, r);

  SeriesTScope scope;
  PrepareDlmFormulas(run, range);
  int64_t* codes[kInputCount];
  InputCodes(codes);
  const int32_t varianceMode = BuildDlmModel(run, codes, range);

  // The formula runs once before the first evaluation, and after that at the optimiser's
  // iterations through the callback.
  if (run.zezorote != nullptr) ScalarFormulaValue(run.zezorote, range.start);
  DLMRunPasses(d, passes, StartProblem, &run);
  if (d.type == kDLMControl) SolveDlmControl(run, codes, range);
  if (run.unevaluated) BlankFailedOutputs(run, range);

  SetResultNumber("%FUNCVAL", d.value);
  // A control problem has a function value but no likelihood, so %LOGL is left as it was.
  if (d.type != kDLMControl) SetResultNumber("%LOGL", d.value);
  if (varianceMode != kVarianceKnown) SetResultNumber("%VARIANCE", e.variance);
  SetResultNumber("%NOBS", double(e.nObsUsed));
  SaveModel(codes);
  // The regression report needs both an optimising main method and bound parameters. A plain
  // filter or smoother run ends with the result variables and output series.
  if (passes.method != kDLMSolve && run.bound) Report(run, r, varianceMode, passes.method);
}

}  // namespace zota
