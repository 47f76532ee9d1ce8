// FIND(options) MIN|MAX|ROOT expression, a block, END: optimises the expression's value over
// the free parameters of a parameter set, the block running before the expression at every
// point. While the block is compiled the handler compiles the keyword and the expression
// and opens the block; when the compiled code reaches it, it runs the optimisation, calling
// the block and the expression once per evaluation, and then leaves the block.
//
// The compiled form after the instruction's fields, at p:
//   p: the block's first cell   p+1: the mode   p+2: the expression cell and its block
//   q: stop   q+1: jump past END   q+2: its target   q+3...: the block; END jumps to p+2.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "base/textsource.h"
#include "estimators/work_arrays.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "instructions/nonlinear/nonlinear_support.h"
#include "language/code/interpreter_state.h"
#include "language/code/program_code.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/source_stack.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/block_compiler_internal.h"
#include "language/interpreter/exec_compiled.h"
#include "language/parser/expression_parser.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/parmset.h"
#include "numerics/optimisers/constrained_step.h"
#include "numerics/optimisers/curvature_covariance.h"
#include "numerics/optimisers/front_end.h"
#include "numerics/optimisers/numerical_derivative.h"
#include "reports/regression_info.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

enum FindMode : int64_t { kFindRoot = -1, kFindMin = 0, kFindMax = 1 };

constexpr char kFindSyntax[] = "FIND MIN/MAX/ROOT expression";
constexpr double kRootTolerance = 0.001;

// The keyword and the expression, compiled after the instruction's fields.
void CompileFindLine() {
  TextSource& source = *EUnitSource::isource;
  CompilerStatus& status = *compiler;
  auto lineEnds = [](int16_t c) { return c == '\n' || c == ';' || c == kCharEnd || c < 0; };
  if (lineEnds(BlockSkipBlanks(source))) syntaxError(msg::kIncompleteInstruction, kFindSyntax);
  char key[4] = {};
  int length = 0;
  for (int16_t c = source.CharGetNext();; c = source.CharGetNext()) {
    if (c < 0 || c > 0xFF || !std::isalnum(c)) {
      source.CharPushBack(c);
      break;
    }
    if (length < 3) key[length] = char(std::toupper(c));
    ++length;
  }
  int64_t mode;
  if (std::string_view(key) == "MIN") {
    mode = kFindMin;
  } else if (std::string_view(key) == "MAX") {
    mode = kFindMax;
  } else if (std::string_view(key) == "ROO") {
    mode = kFindRoot;
  } else {
    syntaxError(msg::kIncompleteInstruction, kFindSyntax);
  }
  if (lineEnds(BlockSkipBlanks(source))) syntaxError(msg::kIncompleteInstruction, kFindSyntax);
  const int64_t p = status.CodeLength();
  status.CodeInsert(0, mode, int64_t(kCellExpression));
  status.CompileExpression(kTypeReal, kParseBeforeBrace, source);
  // A "{" after the expression starts the block's first statement.
  if (BlockSkipBlanks(source) == '{') source.CharPushBack(';');
  const int64_t q = status.CodeLength();
  status.CodeInsert(int64_t(kCellStop), int64_t(kCellJumpOwn), 0);
  *status.Word(p) = status.CodeLength();
  status.OpenLevel(kLevelOwnBlock, 0, 1, p + 2, q + 2);
}

// What the evaluations read.
struct FindContext {
  int64_t body = 0;  // the block's first cell, from the code's base
  int64_t mode = kFindMin;
  NLPARMWORKINGINFO parms;
  int64_t* only = nullptr;
  int64_t* reject = nullptr;
  int64_t* estimate = nullptr;
  const double* startHessian = nullptr;
  ConstrainedProblem* constrained = nullptr;  // the derivative-free methods stay inside
  bool checkConstraints = false;
};

// The code position and base are the instruction's between evaluations, an error included.
class CodePositionScope {
 public:
  CodePositionScope() : code_(ExecuteCode), base_(ExecuteBase) {}
  ~CodePositionScope() {
    ExecuteCode = code_;
    ExecuteBase = base_;
  }

 private:
  int64_t* code_;
  int64_t* base_;
};

// The value at b: the parameters stored, the checks, the block and the expression run in a
// memory level of their own. MAX is negated and ROOT made absolute, the optimisers minimising.
double Evaluate(double* b, void* user) {
  auto& c = *static_cast<FindContext*>(user);
  NLParmStore(&c.parms, b);
  if (!PointPassesChecks(c.only, nullptr, c.reject, 1)) return missing;
  if (c.checkConstraints && c.constrained != nullptr && !Feasible(b, c.parms, *c.constrained)) return missing;
  double v;
  {
    CodePositionScope position;
    TempScope level;
    ExecuteCode = ExecuteBase + c.body;
    ExecCompiled(FALSE);
    const EVALSTACKTYPE* r = ExecResult();
    v = r == nullptr ? missing : ExecResultReal();
  }
  if (!IsValidNumber(v)) return missing;
  return c.mode == kFindMax ? -v : c.mode == kFindRoot ? std::fabs(v) : v;
}

double EvaluateUnchecked(double* b, void* user) {
  auto& c = *static_cast<FindContext*>(user);
  const bool saved = c.checkConstraints;
  c.checkConstraints = false;
  const double v = Evaluate(b, user);
  c.checkConstraints = saved;
  return v;
}

double EvaluateAt(const double* b, void* user) { return EvaluateUnchecked(const_cast<double*>(b), user); }

void ConstraintsAt(const double* b, double* values, int16_t* sense, void* user) {
  auto& c = *static_cast<FindContext*>(user);
  NLParmStore(&c.parms, b);
  NonlinConstraintValues(&c.parms, values, sense);
}

void BeforeIteration(NONLININFO*, void* user) {
  auto& c = *static_cast<FindContext*>(user);
  ScalarFormulaValue(c.estimate, 1);
}

// The gradient by the common central-difference rule; the first inverse Hessian from the
// second differences on the diagonal, or HES.
void Gradient(NONLININFO* info, int32_t request, void* user) {
  auto& c = *static_cast<FindContext*>(user);
  const long n = long(info->n);
  double* b = info->coeffs;
  if (request != kGradientAndStartHessian || c.startHessian != nullptr) {
    if (!CentralGradient(b, n, EvaluateAt, user, info->gradient))
      std::fill(info->gradient, info->gradient + n, missing);
    if (request == kGradientAndStartHessian)
      std::copy(c.startHessian, c.startHessian + PackedSize(n), info->hinv);
    return;
  }
  std::fill(info->hinv, info->hinv + PackedSize(n), 0.0);
  const double f0 = EvaluateUnchecked(b, user);
  for (long i = 0; i < n; ++i) {
    const double bi = b[i];
    const double h = DerivativeStep(bi);
    b[i] = bi + h;
    const double up = b[i] - bi;
    const double fPlus = EvaluateUnchecked(b, user);
    b[i] = bi - h;
    const double down = bi - b[i];
    const double fMinus = EvaluateUnchecked(b, user);
    b[i] = bi;
    info->gradient[i] = IsValidNumber(fPlus) && IsValidNumber(fMinus) ? (fPlus - fMinus) / (up + down) : missing;
    const double d = fPlus - 2 * f0 + fMinus;
    if (IsValidNumber(d) && d != 0) info->hinv[i * (i + 1) / 2 + i] = up * down / std::fabs(d);
  }
  NLParmStore(&c.parms, b);
}

int32_t StageOf(int64_t choice, bool preliminary) {
  static constexpr int32_t main[] = {kStageSimplex, kStageGenetic, kStageBFGS, kStageAnnealing,
                                     kStageGeneticAnnealing, kStageConjugateGradient,
                                     kStageEvaluate, kStageGrid};
  static constexpr int32_t first[] = {kStageSimplex, kStageGenetic, kStageBFGS, kStageAnnealing,
                                      kStageGeneticAnnealing, kStageConjugateGradient, kStageGrid};
  if (preliminary) return choice >= 1 && choice <= 7 ? first[choice - 1] : kStageSimplex;
  return choice >= 1 && choice <= 8 ? main[choice - 1] : kStageSimplex;
}

// GRID: one vector of candidates per free parameter.
struct Grid {
  std::vector<const double*> values;
  std::vector<int64_t> counts;
};
Grid ReadGrid(long n) {
  auto* grid = OptionObject<MATRIX>(kFindOptGri);
  if (grid == nullptr) error(msg::kArrayUnusable);
  MATRIX::Check(grid);
  if (grid->data == nullptr) error(msg::kArrayNotDimensioned, grid->name);
  if (!((grid->rows == 1 && grid->columns == n) || (grid->rows == n && grid->columns <= 1)))
    error(msg::kWrongDimensions, n, 1L, long(grid->rows), long(grid->columns));
  Grid g;
  for (long i = 0; i < n; ++i) {
    auto* element = reinterpret_cast<MATRIX*>(static_cast<char*>(grid->data) + i * grid->elementSize);
    if (element->data == nullptr) error(msg::kArrayNotDimensioned, element->name);
    g.values.push_back(static_cast<const double*>(element->data));
    g.counts.push_back(element->Size());
  }
  return g;
}

// What the report of a search shows besides the record.
struct FindReport {
  bool print, vcv, stdErrs;
  const char* title;
  int32_t lastMethod;
  bool rootMissed;
  double f;  // the function's value at the estimates, with its own sign
};

// The regression record of the search (standard errors from BFGS's inverse Hessian when
// asked for), its report and its results.
void RecordAndEnd(REGRESSIONINFO& r, NONLININFO& nl, FindContext& c, ConstrainedProblem& cp,
                  const FindReport& report) {
  const long n = long(c.parms.nparms);
  const bool constrained = c.parms.nconstraints > 0;
  const bool print = report.print, stdErrs = report.stdErrs, rootMissed = report.rootMissed;
  const char* title = report.title;
  const int32_t lastMethod = report.lastMethod;
  const double f = report.f;
  r.KindFlags = 0;
  r.NReg = r.Entries = r.NFree = r.Rank = n;
  r.StatisticType = 2;
  r.LeastSquares = 0;
  r.HaveCovariance = int16_t(stdErrs && lastMethod == kStageBFGS && nl.iterations >= 1);
  if (r.HaveCovariance) {
    // The inverse of the Hessian at the estimates, not the update BFGS ended with.
    double* centre = TempDoubles(PackedSize(n));
    // Without constraints the climb minimised this function: the curvature that confirmed its
    // point is the one wanted (the function is then evaluated there, as after a new one).
    long rank = constrained ? -1 : TakeConfirmedCurvature(nl, r.Coefficients, centre);
    if (rank >= 0)
      EvaluateAt(r.Coefficients, &c);
    else
      rank = CurvatureCovariance(r.Coefficients, n, EvaluateAt, &c, centre, nullptr);
    r.HaveCovariance = int16_t(rank >= 0);
    std::copy(centre, centre + PackedSize(n), r.CrossProducts);
    if (constrained && r.HaveCovariance) {
      FindActiveSet(&c.parms, r.Coefficients, cp);
      RestrictionNormals(&c.parms, r.Coefficients, cp);
      NLParmRestrictedCovarianceMatrix(r.CrossProducts, centre, &c.parms);
    }
    if (r.HaveCovariance) WarnUnidentified(r.Labels, r.CrossProducts, n);
  }
  r.FuncVal = f;

  RegressionEnding ending;
  ending.print = print ? TRUE : FALSE;
  ending.title = title;
  ending.model = "General Optimization";
  ending.method = OptimiserMethodName(nl.method);
  ending.note = rootMissed ? "****Root Not Found****" : nullptr;
  ending.optimiser = &nl;
  ending.optimiserMessage = !rootMissed;
  ending.sayUnconverged = true;  // even when the report is not shown
  ending.binding = &c.parms;
  ending.statistics = kStatsFunctionValue;
  ending.printCovariance = report.vcv ? TRUE : FALSE;
  ending.results = kRegVarBeta | kRegVarStdErrs | kRegVarSave;
  EndRegression(&r, ending);
}

void RunFind() {
  FindContext c;
  c.body = ExecuteCode[0];
  c.mode = ExecuteCode[1];
  // Every option is read now: the block's instructions replace the option slots.
  c.only = PreparedFormulaOption(kFindOptOnl);
  c.reject = PreparedFormulaOption(kFindOptRej);
  c.estimate = PreparedFormulaOption(kFindOptEst);
  const bool print = OptionInteger(kFindOptPri) == 1;
  const bool vcv = OptionInteger(kFindOptVcv) == 1;
  const bool stdErrs = OptionInteger(kFindOptStd) == 1;
  const char* title = OptionText(kFindOptTit);
  const int64_t piters = IterationLimit(kFindOptPit, 0, "PITERS");
  const NONLINSETTINGS settings = OptimiserOptions(kFindOptTra, kFindOptIte, -1, kFindOptCvc);
  OptimiserStage stages[2];
  int stageCount = 0;
  if (piters > 0) stages[stageCount++] = {StageOf(OptionInteger(kFindOptPme), true), piters};
  stages[stageCount++] = {StageOf(OptionInteger(kFindOptMet), false), settings.iterLimit};
  const double temperature = OptionReal(kFindOptT0, 0);

  // A private copy of the set, so that the block may redefine the one it came from.
  PARMSET* source = OptionObject<PARMSET>(kFindOptPar);
  if (source == nullptr) source = PARMSET::Base();
  REGRESSIONINFO r;
  PARMSET* copy = source;
  if (source != nullptr && source->HasLists()) {
    copy = PARMSET::Create(kTemporary);
    copy->AppendSet(*source);
  }
  NLParmProcess(copy, &c.parms, &r);
  const long n = long(c.parms.nparms);
  const bool usesGrid = std::any_of(stages, stages + stageCount, [](const OptimiserStage& s) { return s.method == kStageGrid; });
  Grid grid;
  if (usesGrid) grid = ReadGrid(n);
  const bool usesBFGS = std::any_of(stages, stages + stageCount, [](const OptimiserStage& s) { return s.method == kStageBFGS; });
  const bool constrained = c.parms.nconstraints > 0;
  c.startHessian = usesBFGS && !constrained ? StartHessian(kFindOptHes, n) : nullptr;

  NONLININFO nl;
  nl.CopySettings(settings);
  OptimiserSetup(&nl, n);
  nl.negated = int16_t(c.mode == kFindMax);
  std::copy(r.Coefficients, r.Coefficients + n, nl.coeffs);
  ConstrainedProblem cp;
  OptimiserProblem problem;
  if (constrained) {
    BindConstraints(problem, cp, &c.parms, ConstraintsAt, EvaluateUnchecked, &c, Held(baseNonlin).penalty);
    c.constrained = &cp;
    c.checkConstraints = true;
  }
  problem.objective = Evaluate;
  problem.user = &c;
  problem.gradient = Gradient;
  problem.beforeIteration = c.estimate != nullptr ? BeforeIteration : nullptr;
  problem.temperature = temperature;
  problem.annealKind = 2;
  problem.gridValues = grid.values.data();
  problem.gridCounts = grid.counts.data();
  if (c.estimate != nullptr) ScalarFormulaValue(c.estimate, 1);
  RunOptimiserStages(&nl, stages, stageCount, problem);
  const int32_t lastMethod = stages[stageCount - 1].method;
  nl.method = StageMethodCode(lastMethod, constrained);

  // The block runs once more at the estimates; its value is reported with its own sign.
  std::copy(nl.coeffs, nl.coeffs + n, r.Coefficients);
  const double v = EvaluateUnchecked(r.Coefficients, &c);
  const double f = c.mode == kFindMax && IsValidNumber(v) ? -v : v;
  if (!IsValidNumber(f)) nl.status = kStatusNotComputable;
  const bool rootMissed = c.mode == kFindRoot && !(f <= kRootTolerance);

  const FindReport report{print, vcv, stdErrs, title, lastMethod, rootMissed, f};
  RecordAndEnd(r, nl, c, cp, report);
  SetResultNumber("%FUNCVAL", f);
  if (rootMissed || !IsValidNumber(f)) SetResultNumber("%CONVERGED", 0);

  // On past END.
  ExecuteCode = ExecuteBase + c.body - 2;
}

}  // namespace

void FindInstruction() {
  if (ExecMode == kModeCompile) {
    CompileFindLine();
    return;
  }
  RunFind();
}

}  // namespace zota
