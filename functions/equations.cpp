// Formulas and equations in expressions: F(t), the value of a formula at an entry; the
// inquiries and setters of equations, where an equation that is none stands for the last
// regression; and an equation named by its number.
#include <algorithm>
#include <cstring>

#include "base/messages.h"
#include "language/tables/function_opcodes.h"
#include "functions/function_registry.h"
#include "functions/values.h"
#include "language/eval/evaluator.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/equation_builder.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "reports/regression_info.h"
#include "language/code/rpn_code.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {

// Evaluates built-ins on formulas and equations for the evaluator, each handler reading its
// operands from args and leaving the result in args[0]. Inquiries go through ViewOf, which gives
// an equation and the last regression one common shape, so the arithmetic in Projection, Residual
// and LagPolynomial need not know which it has. Builders assemble a new equation in an
// EQUATIONEDIT, while setters change the given equation in place; both insist on a real equation
// and do not fall back to the regression. Because args[0] is operand and result at once, operands
// have to be read before the result is stored.
void FormulaAtEntry(int, EVALSTACKTYPE* args, int) {
  auto* frml = static_cast<FRML*>(args[0].address);
  if (frml == nullptr) error(msg::kArrayUnusable);
  // A real entry number is truncated toward zero, so 12.9 evaluates the formula at entry 12.
  const int64_t entry = args[1].type == kTypeReal ? int64_t(args[1].real) : args[1].integer;
  int64_t words[2];
  // The formula reports its own result type, and both words of the value are copied unread, so
  // values that are not plain reals pass through intact.
  const ETYPECODE type = frml->ValueAt(entry, words);
  args[0].type = type;
  std::memcpy(&args[0].integer, words, sizeof words);
}

// ---- Equations in expressions ----

constexpr int64_t kNoSeriesNumber = -32765;

// An equation argument, or the last regression when the argument is none.
struct EquationView {
  // Null when the view describes the last regression or nothing at all.
  EQUATION* equation;
  SERIES* dependent;
  const VARLAG* table;
  int64_t n;
  // Borrowed, not copied, and possibly null; readers turn a null into missing values.
  double* coefficients;
  double variance;
};

// Both a null address and kNotGiven count as none. With needSaved false, a lack of any usable
// regression yields an empty view instead of an error.
EquationView ViewOf(const EVALSTACKTYPE& arg, bool checkCoefficients, bool needSaved = true) {
  auto* e = static_cast<EQUATION*>(arg.address);
  if (e != nullptr && e != EQUATION::kNotGiven) {
    e->UseCheck(checkCoefficients);
    return {e, e->dependent, e->regressors, e->CoefficientCount(), e->Coefficients(), e->variance};
  }
  const REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
  const bool usable = REGRESSIONINFO::HaveSaved() != 0 && (saved.KindFlags & kRegLinearForm) != 0;
  if (!usable && needSaved) error(msg::kNoRegression);
  // With n at 0 the loops over the table do not run, so its null pointer is not followed.
  if (!usable) return {nullptr, nullptr, nullptr, 0, nullptr, missing};
  return {nullptr, saved.Dependent, saved.Table, saved.NReg, saved.Coefficients, saved.SEESQ};
}

// A term without a series gets a number of its own, distinct from 0, which SeriesAt treats as the
// Constant when the series is computed.
int64_t SeriesNumber(const SERIES* s) { return s != nullptr ? s->number : kNoSeriesNumber; }

// The value of a series at an entry, or missing when it has none there; the Constant is 1.
double SeriesAt(const SERIES* s, int64_t t) {
  if (s == nullptr) return missing;
  // The Constant is answered before Reference is called, so it is 1 at whatever entry is asked
  // for.
  if (s->number == 0 && s->computed != 0) return 1.0;
  const void* p = const_cast<SERIES*>(s)->Reference(long(t));
  return p != nullptr ? *static_cast<const double*>(p) : missing;
}

// Sum of coefficient times regressor at entry t, each regressor read at t minus its lag; a
// negative lag is thus a lead. With the Constant and x{1}, b = (2, 0.5) and x = 4 at entry 9, the
// value at t = 10 is 2 + 0.5 * 4 = 4. One missing regressor or coefficient makes the whole result
// missing, and an equation with no terms gives 0.
double Projection(const EquationView& v, int64_t t, const double* b) {
  double sum = 0.0;
  for (int64_t j = 0; j < v.n; ++j) {
    const double x = SeriesAt(v.table[j].series, t - v.table[j].lag);
    if (IsMissing(x) || b == nullptr || IsMissing(b[j])) return missing;
    sum += b[j] * x;
  }
  return sum;
}

// Dependent value minus fit: y = 5 against a fit of 4 gives 1. Without a dependent variable the
// fit itself is returned, sign unchanged.
double Residual(const EquationView& v, int64_t t, const double* b) {
  const double fit = Projection(v, t, b);
  if (v.dependent == nullptr) return fit;
  const double y = SeriesAt(v.dependent, t);
  return IsMissing(y) || IsMissing(fit) ? missing : y - fit;
}

// Checked coefficient values of a vector for n regressors: n x 1, n x 0 or 1 x n.
const double* VectorOfLength(const MATRIX* m, int64_t n) {
  if (m == nullptr) error(msg::kArrayUnusable);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  // For n = 3 this accepts 3 x 1, 3 x 0 and 1 x 3, and refuses 2 x 3 or 3 x 2. Callers can then
  // read n consecutive values without caring about orientation.
  const bool fits = (m->rows == n && m->columns < 2) || (m->rows == 1 && m->columns == n);
  if (!fits) error(msg::kWrongDimensions, long(n), 1L, long(m->rows), long(m->columns));
  return static_cast<const double*>(m->data);
}

// Overwrites the result entry, usually args[0], so the caller must have taken its view and other
// arguments first. The elements are written as doubles, so type has to be a vector of reals.
double* NewVector(EVALSTACKTYPE* result, ETYPECODE type, int64_t n) {
  MATRIX* m = MATRIX::TempOf(type);
  auto* data = static_cast<double*>(m->Write(long(n), 1));
  result->type = type;
  result->address = m;
  return data;
}

void SetEquation(EVALSTACKTYPE* entry, EQUATION* e) {
  entry->type = kTypeEquation;
  entry->address = e;
}

// For operands that must be equations in their own right: none is an error here, not the last
// regression.
const EQUATION* DefinedEquation(const EVALSTACKTYPE& arg) {
  auto* e = static_cast<const EQUATION*>(arg.address);
  if (e == nullptr || e == EQUATION::kNotGiven) error(msg::kArrayUnusable);
  e->UseCheck(false);
  return e;
}

// New equations built term by term: copies, lags, sums, differences and multiples.
void EquationBuilders(int opcode, EVALSTACKTYPE* args, int) {
  EQUATIONEDIT edit;
  switch (opcode) {
    case op::kEqncopy:
      edit.Start(DefinedEquation(args[0]));
      break;
    case op::kEqnlag:
      edit.Start(nullptr);
      edit.Lag(DefinedEquation(args[0]), IntegerArgument(args[1]));
      break;
    case op::kEqnserieslag:
      edit.Start(nullptr);
      edit.Add(SERIES::GetHandle(IntegerArgument(args[0])), IntegerArgument(args[1]), 1.0);
      break;
    case op::kAddEquations:
    case op::kSubtractEquations:
      // Sum and difference share one path: start from the left operand, then combine the right one
      // with weight 1 or -1.
      edit.Start(DefinedEquation(args[0]));
      edit.Combine(DefinedEquation(args[1]), opcode == op::kAddEquations ? 1.0 : -1.0, 0);
      break;
    case op::kMultiplyRealEquation:
      // A multiple is the equation combined into an empty edit with the number as weight. The
      // number is args[0] here and args[1] in the next case.
      edit.Start(nullptr);
      edit.Combine(DefinedEquation(args[1]), RealArgument(args[0]), 0);
      break;
    case op::kMultiplyEquationReal:
      edit.Start(nullptr);
      edit.Combine(DefinedEquation(args[0]), RealArgument(args[1]), 0);
      break;
    default:
      error(msg::kArrayUnusable);
  }
  SetEquation(&args[0], edit.Dump(nullptr, false));
}

// %EQNLAGPOLY: the lag polynomial of one series in the equation (1 - the coefficients for
// the dependent variable and the moving-average terms).
void LagPolynomial(EVALSTACKTYPE* args) {
  const EquationView v = ViewOf(args[0], false);
  const int64_t s = IntegerArgument(args[1]);
  int64_t largest = -999, smallest = 999;
  bool uses = false;
  for (int64_t j = 0; j < v.n; ++j) {
    if (SeriesNumber(v.table[j].series) != s) continue;
    uses = true;
    largest = std::max(largest, v.table[j].lag);
    smallest = std::min(smallest, v.table[j].lag);
  }
  // A series that does not appear still gets a polynomial of one element, 0, or 1 if it is the
  // dependent variable.
  if (!uses) largest = 0;
  // Lags index the output directly, so a lead would write before its start.
  if (uses && smallest < 0) error(msg::kSeriesWithLead);
  double* out = NewVector(&args[0], kTypeVectorReal, largest + 1);
  std::fill(out, out + largest + 1, 0.0);
  for (int64_t j = 0; j < v.n; ++j) {
    if (SeriesNumber(v.table[j].series) == s) {
      // Positions follow the lag, not the order of terms; if a series and lag occur twice, the
      // later coefficient stays.
      out[v.table[j].lag] = v.coefficients != nullptr ? v.coefficients[j] : missing;
    }
  }
  // Moves the dependent variable's lags to the left side: coefficients 0.5 at lag 1 and 0.3 at lag
  // 2 give (1, -0.5, -0.3).
  if (v.dependent != nullptr && s == v.dependent->number) {
    for (int64_t i = 0; i <= largest; ++i) out[i] = 0.0 - out[i];  // no -0 for absent lags
    out[0] = 1.0;
  }
  // Moving-average coefficients keep their sign: 0.4 at lag 1 gives (1, 0.4).
  if (s == kSeriesMovingAverage) out[0] = 1.0;
}

// The setters change their equation argument and return it.
void EquationSetter(int opcode, EVALSTACKTYPE* args) {
  auto* e = static_cast<EQUATION*>(args[0].address);
  if (e == nullptr || e == EQUATION::kNotGiven) error(msg::kArrayUnusable);
  switch (opcode) {
    case op::kEqnsetcoeffs: {
      e->UseCheck(false);
      const double* b = VectorOfLength(static_cast<const MATRIX*>(args[1].address), e->count);
      // The vector was checked against count; taking the smaller of the two lengths keeps the copy
      // within both the vector and the coefficients. memmove allows the source to overlap the
      // equation's own storage.
      const int64_t n = std::min(e->CoefficientCount(), e->count);
      if (n > 0 && e->Coefficients() != nullptr) std::memmove(e->Coefficients(), b, sizeof(double) * size_t(n));
      break;
    }
    case op::kEqnsetvariance:
      e->variance = RealArgument(args[1]);
      break;
    case op::kEqnsetresids:
      e->SetResiduals(static_cast<SERIES*>(args[1].address));
      break;
    case op::kEqnsetidentity:
      // Stored as 0 or 1, whatever nonzero number was given.
      e->identity = int16_t(IntegerArgument(args[1]) != 0);
      break;
    default:
      error(msg::kArrayUnusable);
  }
  SetEquation(&args[0], e);
}

// One handler for the family's opcodes, a case each, as the evaluator dispatches them: its
// length is the count of built-ins, each case a few lines.
void EquationFunctions(int opcode, EVALSTACKTYPE* args, int) {
  switch (opcode) {
    case kCvIntegerToEquation:
      SetEquation(&args[0], EQUATION::GetHandle(args[0].integer));
      return;
    case op::kEqndepvar: {
      // Passes needSaved as false, so with no equation and no regression the answer is 0 instead
      // of an error.
      const EquationView v = ViewOf(args[0], false, false);
      SetInteger(&args[0], v.dependent != nullptr ? v.dependent->number : 0);
      return;
    }
    case op::kEqntable: {
      const EquationView v = ViewOf(args[0], false);
      MATRIX* m = MATRIX::TempOf(kTypeRectangularInteger);
      // A 2 x n array filled column by column: each term's series number, then its lag. A second
      // term with series 7 at lag 1 puts 7 in cells[2] and 1 in cells[3].
      auto* cells = static_cast<int64_t*>(m->Write(2, long(v.n)));
      for (int64_t j = 0; j < v.n; ++j) {
        cells[2 * j] = SeriesNumber(v.table[j].series);
        cells[2 * j + 1] = v.table[j].lag;
      }
      args[0].type = kTypeRectangularInteger;
      args[0].address = m;
      return;
    }
    case op::kEqncoeffs: {
      // The one inquiry that asks UseCheck to check the coefficients too.
      const EquationView v = ViewOf(args[0], true);
      double* out = NewVector(&args[0], kTypeVectorReal, v.n);
      for (int64_t j = 0; j < v.n; ++j) out[j] = v.coefficients != nullptr ? v.coefficients[j] : missing;
      return;
    }
    case op::kEqnsize:
      SetInteger(&args[0], ViewOf(args[0], false).n);
      return;
    case op::kEqnvariance:
      SetReal(&args[0], ViewOf(args[0], false).variance);
      return;
    case op::kEqnxvector: {
      const EquationView v = ViewOf(args[0], false);
      const int64_t t = IntegerArgument(args[1]);
      double* out = NewVector(&args[0], kTypeVectorReal, v.n);
      for (int64_t j = 0; j < v.n; ++j) {
        const double x = SeriesAt(v.table[j].series, t - v.table[j].lag);
        // A missing regressor becomes 0 here, whereas Projection would return missing for the same
        // entry.
        out[j] = IsMissing(x) ? 0.0 : x;
      }
      return;
    }
    case op::kEqnprj:
    case op::kEqnresid: {
      const EquationView v = ViewOf(args[0], false);
      const int64_t t = IntegerArgument(args[1]);
      SetReal(&args[0], opcode == op::kEqnprj ? Projection(v, t, v.coefficients)
                                            : Residual(v, t, v.coefficients));
      return;
    }
    case op::kEqnvalue:
    case op::kEqnrvalue: {
      const EquationView v = ViewOf(args[0], false);
      const int64_t t = IntegerArgument(args[1]);
      // The caller's vector replaces the stored coefficients, and must match the number of terms
      // in the view.
      const double* b = VectorOfLength(static_cast<const MATRIX*>(args[2].address), v.n);
      SetReal(&args[0], opcode == op::kEqnvalue ? Projection(v, t, b) : Residual(v, t, b));
      return;
    }
    case op::kEqnlagpoly:
      LagPolynomial(args);
      return;
    case op::kEqnhandle: {
      // Reads the argument directly, bypassing ViewOf: none gives 0 even when a regression is
      // saved.
      auto* e = static_cast<EQUATION*>(args[0].address);
      SetInteger(&args[0], e != nullptr && e != EQUATION::kNotGiven ? e->number : 0);
      return;
    }
    case op::kEqngetidentity: {
      const EquationView v = ViewOf(args[0], false);
      // The last regression has no equation behind it and reports 0.
      SetInteger(&args[0], v.equation != nullptr ? v.equation->identity : 0);
      return;
    }
    default:
      break;
  }
  // Opcodes without a case above are tried as setters, which raise the error for an unknown one.
  EquationSetter(opcode, args);
}

}  // namespace

// Setters are registered under EquationFunctions and reach EquationSetter through its default
// case. A new opcode needs both a row here and a case in the handler named there. The rows are
// static, so they outlive the call.
BuiltinFamily EquationFamily() {
  static constexpr BuiltinRow rows[] = {
      {kFetchFormula, FormulaAtEntry},
      {kCvIntegerToEquation, EquationFunctions},
      {op::kEqncopy, EquationBuilders},
      {op::kEqnlag, EquationBuilders},
      {op::kEqnserieslag, EquationBuilders},
      {op::kAddEquations, EquationBuilders},
      {op::kSubtractEquations, EquationBuilders},
      {op::kMultiplyRealEquation, EquationBuilders},
      {op::kMultiplyEquationReal, EquationBuilders},
      {op::kEqndepvar, EquationFunctions},
      {op::kEqntable, EquationFunctions},
      {op::kEqncoeffs, EquationFunctions},
      {op::kEqnsize, EquationFunctions},
      {op::kEqnvariance, EquationFunctions},
      {op::kEqnxvector, EquationFunctions},
      {op::kEqnprj, EquationFunctions},
      {op::kEqnresid, EquationFunctions},
      {op::kEqnvalue, EquationFunctions},
      {op::kEqnrvalue, EquationFunctions},
      {op::kEqnlagpoly, EquationFunctions},
      {op::kEqnhandle, EquationFunctions},
      {op::kEqnsetcoeffs, EquationFunctions},
      {op::kEqnsetvariance, EquationFunctions},
      {op::kEqnsetresids, EquationFunctions},
      {op::kEqnsetidentity, EquationFunctions},
      {op::kEqngetidentity, EquationFunctions},
  };
  return rows;
}

}  // namespace zota
