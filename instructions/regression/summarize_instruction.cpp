// SUMMARIZE: value, standard error, t statistic and significance of a linear combination of
// the last regression's coefficients, or of a function of them by the delta method.
#include <cmath>

#include "base/cformat.h"
#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/regression_test_instructions.h"
#include "instructions/regression/restriction_state.h"
#include "language/code/evalstack.h"
#include "language/eval/derivatives.h"
#include "language/eval/evaluator.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/parmset.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// Index of element (i, j) of a symmetric matrix stored as its lower triangle, row after row. The
// arguments may come in either order: (2, 1) and (1, 2) both give 2 * 3 / 2 + 1 = 4.
inline long Packed(long i, long j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// Reads the top of the evaluation stack, so it must run straight after the evaluation that left
// its result there. A result that is neither integer nor real becomes missing, not an error.
double ValueOfResult(ETYPECODE type) {
  if (type == kTypeInteger) return double(evalState.eStack->integer);
  if (type == kTypeReal) return evalState.eStack->real;
  return missing;
}

double Evaluate(int64_t* block) { return ValueOfResult(evaluateRPN(block)); }

// Puts a perturbed coefficient back however the evaluation ends: the saved regression
// must come out of SUMMARIZE as it went in.
class CoefficientRestore {
 public:
  // Takes its copy on construction, so it must be created before the coefficient is changed.
  explicit CoefficientRestore(double* at) : at_(at), kept_(*at) {}
  ~CoefficientRestore() { *at_ = kept_; }
  CoefficientRestore(const CoefficientRestore&) = delete;
  CoefficientRestore& operator=(const CoefficientRestore&) = delete;
  double kept() const { return kept_; }

 private:
  double* at_;
  double kept_;
};

// Central differences with a step scaled to each coefficient's standard error; the
// variables are where the function reads the coefficients.
double NumericalGradient(int64_t* block, double** vars, const double* basis, long k,
                         double scale, double* g) {
  // The value at the unperturbed coefficients has to be taken before the loop starts moving them.
  const double f0 = Evaluate(block);
  for (long i = 0; i < k; ++i) {
    const double v = basis[Packed(i, i)] * scale;
    // The step is 0.0001 standard errors: a scaled variance of 0.04 gives 0.0001 * 0.2 = 0.00002.
    // A coefficient with zero variance has no usable step and gets a zero derivative, which also
    // avoids dividing by zero below.
    const double h = v > 0 ? 0.0001 * std::sqrt(v) : 0.0;
    if (!(h > 0) || !std::isfinite(h)) {
      g[i] = 0;
      continue;
    }
    // Scoped to one pass of the loop, so each derivative is taken with the other coefficients back
    // at their saved values.
    CoefficientRestore restore(vars[i]);
    *vars[i] = restore.kept() + h;
    const double up = Evaluate(block);
    *vars[i] = restore.kept() - h;
    const double down = Evaluate(block);
    // The two points lie 2h apart, hence the half. For x squared at 3 with h = 0.5: (12.25 - 6.25)
    // * 0.5 / 0.5 = 6.
    g[i] = (up - down) * 0.5 / h;
  }
  return f0;
}

double AnalyticGradient(int64_t* block, double** vars, long k, double* g) {
  DerivativeRows(k);
  const double f0 = ValueOfResult(evaluateDerivatives(block, vars, k));
  // The derivatives are copied out of the shared stack at once, in the order of vars.
  for (long i = 0; i < k; ++i) g[i] = dStack[i];
  return f0;
}

// The function's variables: the saved coefficients themselves, or with PAR the set's free
// parameters, bound, set to the coefficients in order and their assignments run.
double** FunctionVariables(REGRESSIONINFO& s, long k) {
  auto** vars = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(k > 0 ? k : 1), sizeof(double*)));
  if (!OptionGiven(kSummarizeOptPar)) {
    // These point into the saved regression itself, so a numerical step changes the saved
    // coefficients until CoefficientRestore puts them back.
    for (long i = 0; i < k; ++i) vars[i] = s.Coefficients + i;
    return vars;
  }
  NLPARMWORKINGINFO binding;
  NLParmProcess(OptionObject<PARMSET>(kSummarizeOptPar), &binding, nullptr);
  // Checked before anything is stored: the code below pairs parameters with coefficients one to
  // one and reads k addresses.
  if (binding.nparms != k) error(msg::kParameterCountMismatch, int(binding.nparms), int(k));
  binding.start = 0;
  NLParmStore(&binding, s.Coefficients);
  for (long i = 0; i < k; ++i) vars[i] = binding.parmaddr[i];
  return vars;
}

}  // namespace

void SummarizeInstruction() {
  const bool function = ParamGiven(1);
  const bool vecGiven = OptionGiven(kSummarizeOptVec);
  const bool all = OptionInteger(kSummarizeOptAll) == 1;
  // Picking regressors by name needs a linear regression; a function, a weight vector or ALL works
  // from the coefficient and covariance arrays alone.
  RequireSavedRegression(function || vecGiven || all ? kRegHasArrays : kRegLinearForm,
                         "SUMMARIZE Instruction");
  REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  const long k = long(s.NReg);
  const TESTOPTIONS options = ReadTestOptions();
  // The basis is the covariance once scaled by s2: always in F form, and in chi-squared
  // form when it is the unscaled (X'X)^-1 of least squares.
  const double scale = options.fForm || s.StatisticType == 1 ? s.SEESQ : 1.0;

  // Each branch below fills w with k weights: the gradient of the function, the user's vector, or
  // ones and zeros for the listed regressors. The variance is then computed the same way for all
  // three.
  double* w = nullptr;
  double f0 = missing;
  const VARLAG* listed = nullptr;
  long nListed = 0;
  if (function) {
    double** vars = FunctionVariables(s, k);
    auto* block = ParamObject<int64_t>(1);
    if (OptionGiven(kSummarizeOptDer)) {
      auto* der = OptionObject<MATRIX>(kSummarizeOptDer);
      if (der == nullptr) error(msg::kArrayUnusable);
      // With DER the gradient is written directly into the user's matrix, made k by 1, and is read
      // from there afterwards.
      w = static_cast<double*>(der->Write(k, 1));
    } else {
      w = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(k > 0 ? k : 1), sizeof(double)));
    }
    f0 = OptionInteger(kSummarizeOptNum) == 1
             ? NumericalGradient(block, vars, s.CrossProducts, k, scale, w)
             : AnalyticGradient(block, vars, k, w);
  } else if (vecGiven) {
    auto* v = OptionObject<MATRIX>(kSummarizeOptVec);
    if (v == nullptr) error(msg::kArrayUnusable);
    if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
    // With k = 3, a 1 by 3 or a 3 by 1 array is accepted and a 3 by 3 one is refused.
    if (!((v->rows == 1 && v->columns == k) || (v->rows == k && v->columns < 2))) {
      error(msg::kWrongDimensions, k, 1L, long(v->rows), long(v->columns));
    }
    w = static_cast<double*>(v->data);
  } else {
    long m = 0;
    long* picks = nullptr;
    if (all) {
      m = k;
      picks = AllPositions(k);
      listed = s.Table;
    } else {
      VARLAG* table = nullptr;
      picks = RestrictionGetVariables(long(OptionInteger(kSummarizeOptEnt)), &m, &table);
      listed = table;
    }
    nListed = m;
    w = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(k > 0 ? k : 1), sizeof(double)));
    for (long i = 0; i < k; ++i) w[i] = 0;
    for (long i = 0; i < m; ++i) w[picks[i]] = 1;  // a regressor listed twice counts once
  }

  double variance = 0;
  double combination = 0;
  for (long i = 0; i < k; ++i) {
    combination += w[i] * s.Coefficients[i];
    // The full double sum w'Vw, so each covariance enters twice. Weights 1 and 1 with variances 4
    // and 9 and covariance -2 give 4 - 2 - 2 + 9 = 9.
    for (long j = 0; j < k; ++j) variance += w[i] * s.CrossProducts[Packed(i, j)] * w[j];
  }
  variance *= scale;
  // A variance that rounding leaves slightly negative counts as zero rather than reaching the
  // square root.
  const double stdError = variance > 0 ? std::sqrt(variance) : 0.0;
  const bool valGiven = OptionGiven(kSummarizeOptVal);
  // VAL replaces only the value being tested; the standard error still comes from w. For a
  // function the weighted sum is ignored, since w is then a gradient.
  const double value = valGiven ? OptionReal(kSummarizeOptVal, 0.0) : function ? f0 : combination;
  // A zero standard error gives t = 0 instead of a division by zero.
  const double t = IsMissing(value) ? missing : stdError > 0 ? value / stdError : 0.0;
  // Outside F form the squared t is tested as chi-squared with one degree of freedom, so t = 2 is
  // tested as 4. A missing t is caught first so that it is never squared.
  const double level = options.fForm ? TwoTailedTLevel(t, double(s.NDF))
                                     : (IsMissing(t) ? missing : ChiSquaredLevel(t * t, 1));

  if (options.print) {
    if (options.title != nullptr) {
      fmtOutput("\n%s\n", options.title);
    } else if (function || valGiven) {
      fmtOutput("\nSummary of Function of Coefficients\n");
    } else {
      fmtOutput("\nSummary of Linear Combination of Coefficients\n");
    }
    if (vecGiven || function) {
      fmtOutput("\n");
    } else {
      RegressionVariablesPrint(listed, nListed);
    }
    CFORMAT format;
    BestRepList(10, format, 2, value, stdError);
    fmtOutput("Value%16t%Y%36tt-Statistic%54t%12.5lg\n", format.c_str(), value, t);
    fmtOutput("Standard Error  %Y%36tSignif Level%57t%9.7lf\n\n", format.c_str(), stdError,
              level);
  }
  // The result variables are set even when printing is off.
  SetResultNumber("%SUMLC", value);
  SetResultNumber("%VARLC", variance > 0 ? variance : 0.0);
  SetStdTestVariables(t, level);
}

}  // namespace zota
