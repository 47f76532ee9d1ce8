// The plain-formula kernel against the evaluator entry by entry: formulas compiled by the
// parser from programs, over data with missing values, zeros and negatives, must give the
// same bits at every entry (missing where the evaluator gives missing); formulas outside
// the plain kind are refused so that their owners evaluate entry by entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "instructions/csv_series_support.h"
#include "instructions/program_test_support.h"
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
