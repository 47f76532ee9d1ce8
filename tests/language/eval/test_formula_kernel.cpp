// The plain-formula kernel against the evaluator entry by entry: formulas compiled by the
// parser from programs, over data with missing values, zeros and negatives, must give the
// same bits at every entry (missing where the evaluator gives missing); formulas outside
// the plain kind are refused so that their owners evaluate entry by entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "instructions/csv_series_support.h"
#include "instructions/program_test_support.h"
#include "language/code/interpreter_state.h"
#include "language/eval/formula_kernel.h"
#include "language/workspace/frml.h"
#include "language/workspace/series_generate.h"

namespace zota::test {
namespace {

class FormulaKernelTest : public SeriesProgramTest {
 protected:
  void SetUp() override {
    SeriesProgramTest::SetUp();
    const double na = missing;
    MakeSeries({"X", "Y", "W"}, {{0.5, -1.0, 0.0, 2.0, na, 3.0, 700.0, 1e-300, 4.0, -0.25},
                                 {1.0, 2.0, na, 4.0, 5.0, 0.0, -6.0, 7.0, 8.0, 9.0},
                                 {2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0}});
    Run("DECLARE REAL A B\nCOMPUTE A=1.5, B=-0.75\n");
  }
  int64_t* Code(const char* definition) {
    Run((std::string("FRML F ") + definition + "\n").c_str());
    auto* f = static_cast<FRML*>(Global("F"));
    if (ErrorCode != 0 || f == nullptr) return nullptr;
    int64_t* code = f->Code();
    return code != nullptr && FormulaPrepare(code) ? code : nullptr;
  }
  static bool SameBits(double a, double b) {
    if (IsMissing(a) || IsMissing(b)) return IsMissing(a) && IsMissing(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
};

TEST_F(FormulaKernelTest, PlainFormulasGiveTheEvaluatorsBits) {
  const char* formulas[] = {
      "= A*(1-EXP(-B*X))+A*X",
      "Y = A*(X^2+X*B) / (X^2+X*Y+B)",
      "= LOG(X)+SQRT(Y)-ABS(B*X)",
      "= SIN(X)*COS(Y)+TAN(A)+%ATAN(X)+%TANH(Y)+%SINH(A)+%COSH(B)",
      "= X{1}+2*Y{2}-W{-1}",  // lags before the data and a lead past it
      "= (X>0)*X+(X<=0)*Y+(Y==2)+(Y<>2)",
      "= 1/X + X**(-1.5) + 2^X",
      "= -X + 3",
  };
  for (const char* definition : formulas) {
    SCOPED_TRACE(definition);
    int64_t* code = Code(definition);
    ASSERT_NE(code, nullptr);
    FORMULAKERNEL kernel;
    ASSERT_TRUE(kernel.Compile(code));
    double values[12];
    kernel.Run(1, 10, values);
    for (int64_t t = 1; t <= 10; ++t) {
      double expected;
      FormulaValueAt(code, t, &expected);
      EXPECT_TRUE(SameBits(values[t], expected)) << t << ": " << values[t] << " " << expected;
    }
    // Variables are read at the start of each run.
    Run("COMPUTE A=A+1.0\n");
    kernel.Run(3, 3, values);
    double expected;
    FormulaValueAt(code, 3, &expected);
    EXPECT_TRUE(SameBits(values[3], expected));
  }
}

// Each case compiles the formula and compares the kernel with the evaluator at every entry.
void ExpectEvaluatorsBits(int64_t* code, int64_t first, int64_t last) {
  ASSERT_NE(code, nullptr);
  FORMULAKERNEL kernel;
  ASSERT_TRUE(kernel.Compile(code));
  double values[16];
  kernel.Run(first, last, values);
  for (int64_t t = first; t <= last; ++t) {
    double expected;
    FormulaValueAt(code, t, &expected);
    const bool same = IsMissing(values[t]) || IsMissing(expected)
                          ? IsMissing(values[t]) && IsMissing(expected)
                          : std::memcmp(&values[t], &expected, sizeof expected) == 0;
    EXPECT_TRUE(same) << t << ": " << values[t] << " " << expected;
  }
}

// Formulas read inside formulas, at the entry and at lags before the data and past it, and
// built-ins of several arguments whose arguments are rows, single values or a mixture.
TEST_F(FormulaKernelTest, FormulasOfFormulasAndBuiltinsOfSeveralArguments) {
  Run("FRML U = X - A*Y{1}\nFRML V = U{1}*B + SQRT(W)\nFRML G = %IF(X>0,X,Y)\n");
  ASSERT_EQ(ErrorCode, 0);
  const char* formulas[] = {
      "= U + U{1} - U{-2}",
      "= V{2} + U*V",                  // a formula of formulas, at a lag of a lag
      "= %LOGDENSITY(W,U) + %LOGDENSITY(2.0,1.5)",
      "= %LOGCDF(W,X) + %CDF(U) + %DENSITY(Y) + %LNLOGISTIC(X)",
      "= %MAX(X,Y) - %MIN(A,Y{1}) + %TSIGN(X,B) + %LOGISTIC(X,W-1.5)",
      "= %LOGTDENSITY(W,U,5.0) + %LOGTDENSITYSTD(W,X,4.0,A)",
      "= %SIGN(X) + %PLUS(Y) + %MINUS(X) + %LNGAMMA(Y) + %ACOS(X/2) + %ASIN(X/3)",
  };
  for (const char* definition : formulas) {
    SCOPED_TRACE(definition);
    ExpectEvaluatorsBits(Code(definition), 1, 10);
  }
  // A formula that is not plain, read inside one, leaves the whole to the evaluator.
  int64_t* code = Code("= U + G");
  ASSERT_NE(code, nullptr);
  FORMULAKERNEL kernel;
  EXPECT_FALSE(kernel.Compile(code));
}

// With a panel calendar in force a lag stops at the individual's first entry; a formula
// read at a lag is evaluated at its own entry, so its own lags count from there.
TEST_F(FormulaKernelTest, PanelEdgesInsideFormulasReadAtALag) {
  Run("CALENDAR(PANELOBS=5) 2000\nFRML U = X{1} + Y\n");
  ASSERT_EQ(ErrorCode, 0);
  const int16_t saved = SeriesTFunction;
  SeriesTFunction = 1;
  for (const char* definition : {"= U{1} + X{2}", "= U{-1} - U{3}", "= U + W{1}"}) {
    SCOPED_TRACE(definition);
    ExpectEvaluatorsBits(Code(definition), 1, 10);
  }
  SeriesTFunction = saved;
}

TEST_F(FormulaKernelTest, OtherFormulasAreLeftToTheEvaluator) {
  const char* formulas[] = {
      "= %IF(X>0,X,Y)",    // a lazily evaluated branch
      "= %RAN(1.0)+X",     // a draw: its order across entries matters
      "= X(T-1)",          // an entry computed by the formula
      "= A+T",             // the entry as a number
  };
  for (const char* definition : formulas) {
    SCOPED_TRACE(definition);
    int64_t* code = Code(definition);
    ASSERT_NE(code, nullptr);
    FORMULAKERNEL kernel;
    EXPECT_FALSE(kernel.Compile(code));
  }
}

}  // namespace
}  // namespace zota::test
