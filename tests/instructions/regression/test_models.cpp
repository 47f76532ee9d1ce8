// Models beyond what programs can see: the largest root against LAPACK's eigenvalues, an
// error-correction model turned into levels, and the permanent copy a model keeps of a
// temporary equation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "base/memory.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/series.h"
#include "language/workspace/variable_factory.h"
#include "../../numerics/linalg/algebra_oracle.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

class ModelTest : public ProgramTest {
 protected:
  MODEL* Model(const char* name) { return static_cast<MODEL*>(Global(name)); }
  EQUATION* Equation(const char* name) { return static_cast<EQUATION*>(Global(name)); }
  static std::vector<double> Values(const MATRIX* m) {
    const auto* d = static_cast<const double*>(m->data);
    return std::vector<double>(d, d + m->rows * m->columns);
  }
};

// Three equations with three lags whose companion has a dominant complex pair: the
// largest root agrees with the moduli LAPACK's dgeev gives for the same matrix.
TEST_F(ModelTest, LargestRootAgreesWithLapack) {
  Run("ALLOCATE 3 10\nEQV 1 2 3\nA B C\nDECLARE EQUATION E1 E2 E3\nDECLARE MODEL M\n"
      "EQUATION E1 A\n# A{1} B{1} C{3}\nASSOCIATE E1\n# 0.6 -0.9 0.05\n"
      "EQUATION E2 B\n# A{1} B{1} B{2}\nASSOCIATE E2\n# 0.9 0.6 -0.1\n"
      "EQUATION E3 C\n# A{2} C{1} C{3}\nASSOCIATE E3\n# 0.1 0.3 0.02\n"
      "GROUP M E1 E2 E3\n");
  ASSERT_EQ(ErrorCode, 0);
  MODEL* m = Model("M");
  ASSERT_NE(m, nullptr);
  MATRIX* c = m->Companion();
  ASSERT_EQ(c->rows, 9);
  std::vector<double> a = Values(c), wr(9), wi(9), work(4 * 9 * 4);
  const int n = 9, lwork = int(work.size());
  int info = 0, one = 1;
  double dummy = 0.0;
  dgeev_("N", "N", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, &dummy, &one,
         work.data(), &lwork, &info, 1, 1);
  ASSERT_EQ(info, 0);
  size_t top = 0;
  for (size_t j = 1; j < 9; ++j) {
    if (std::hypot(wr[j], wi[j]) > std::hypot(wr[top], wi[top])) top = j;
  }
  EXPECT_GT(std::fabs(wi[top]), 0.1) << "the dominant root is complex";
  EXPECT_NEAR(m->LargestRoot(), std::hypot(wr[top], wi[top]), 1e-12);
}

// y = c(y{1}) + placeholder y{2} + alpha (y - b x){1} in difference form: in levels the
// dependent at lag 1 gains 1 + c - alpha, lag 2 gets -c, x at lag 1 gets alpha b.
TEST_F(ModelTest, ErrorCorrectionModelInLevels) {
  Run("ALLOCATE 2 10\nEQV 1 2\nX Y\nDECLARE EQUATION E K\nDECLARE MODEL M\n"
      "EQUATION E Y\n# Y{1} Y{2}\nASSOCIATE E\n# 0.4 0.25\n"
      "EQUATION K Y\n# X\nASSOCIATE K\n# 2.0\nGROUP M E\n");
  ASSERT_EQ(ErrorCode, 0);
  MODEL* m = Model("M");
  EQUATION* k = Equation("K");
  m->ect = 1;
  m->ectCount = 1;
  m->ectEquations = &k;
  EXPECT_EQ(m->LagDepth(), 2);
  EXPECT_EQ(Values(m->LagMatrix(1)), std::vector<double>{0.4});  // the placeholder takes none
  EXPECT_EQ(Values(m->LagMatrix(2)), std::vector<double>{0.0});
  EXPECT_EQ(Values(m->AlphaMatrix()), std::vector<double>{0.25});

  MODEL* levels = m->SubstituteECTs();
  ASSERT_NE(levels, m);
  ASSERT_EQ(levels->n, 1);
  EXPECT_EQ(levels->ect, 0);
  const EQUATION* e = levels->EquationAt(0);
  auto* x = static_cast<SERIES*>(Global("X"));
  auto* y = static_cast<SERIES*>(Global("Y"));
  auto coefficient = [&](SERIES* s, int64_t lag) {
    for (int64_t i = 0; i < e->count; ++i) {
      if (e->regressors[i].series == s && e->regressors[i].lag == lag) return e->Coefficients()[i];
    }
    return -99.0;
  };
  EXPECT_EQ(e->count, 3);
  EXPECT_NEAR(coefficient(y, 1), 1.15, 1e-15);
  EXPECT_NEAR(coefficient(y, 2), -0.4, 1e-15);
  EXPECT_NEAR(coefficient(x, 1), 0.5, 1e-15);
  EXPECT_EQ(e->dependent, y);
  EXPECT_EQ(Values(m->Companion()), (std::vector<double>{1.15, 1.0, -0.4, 0.0}));
  m->ect = 0;
  m->ectEquations = nullptr;
  EXPECT_EQ(m->SubstituteECTs(), m);
}

TEST_F(ModelTest, PermanentModelKeepsNumberedCopyOfTemporaryEquation) {
  Run("ALLOCATE 2 10\nEQV 1 2\nX Y\nDECLARE EQUATION E\nDECLARE MODEL M\n"
      "EQUATION E Y\n# CONSTANT X\nASSOCIATE E\n# 1.0 2.0\nGROUP M E\n");
  ASSERT_EQ(ErrorCode, 0);
  MODEL* m = Model("M");
  EQUATION* given = EQUATION::Create(kTemporary);
  VariableInitialize(kTypeEquation, given);
  given->CopyFrom(Equation("E"));
  const int64_t before = EQUATION::TableLength();
  m->AddEquation(5, given, nullptr);
  ASSERT_EQ(m->n, 2);
  const EQUATION* kept = m->EquationAt(1);
  EXPECT_NE(kept, given);
  EXPECT_LT(kept->memType, 0);
  EXPECT_EQ(kept->number, before + 1);
  EXPECT_EQ(EQUATION::TableLength(), before + 1);
  EXPECT_EQ(given->number, 0);
  EXPECT_EQ(kept->Coefficients()[1], 2.0);
  // Position 0 replaces entry 1; a permanent equation is stored as it is.
  m->AddEquation(0, Equation("E"), nullptr);
  EXPECT_EQ(m->n, 2);
  EXPECT_EQ(m->EquationAt(0), Equation("E"));
  // Dropping the covariance leaves the matrix itself alone.
  Run("DECLARE SYMMETRIC S(1,1)\nCOMPUTE S(1,1)=3.0\nGROUP(CV=S) M E\n");
  MATRIX* cv = m->covariance;
  ASSERT_NE(cv, nullptr);
  EXPECT_STREQ(cv->name, "Model CV");
  m->SetVCV(nullptr);
  EXPECT_EQ(m->covariance, nullptr);
  EXPECT_EQ(Values(cv), std::vector<double>{3.0});
  char label[17];
  m->GetLabel(0, label);
  EXPECT_STREQ(label, "Y");
  m->GetLabel(-1, label);
  EXPECT_STREQ(label, "");
  m->GetLabel(m->n, label);
  EXPECT_STREQ(label, "");
}

// Error-correction regressors at an entry: a level (the constant without data), a
// difference, and a combination of the previous entry that keeps its values over an entry
// the sample leaves out.
TEST(EctExtract, KindsAndSample) {
  double x[] = {1.0, 4.0, 9.0, 16.0, 25.0};
  double y[] = {2.0, 3.0, 5.0, 7.0, 11.0};
  double* arrays[] = {x, nullptr, y};
  double coefficients[] = {1.0, 10.0, -2.0};
  double work[3] = {};
  int16_t mask[] = {1, 1, 0, 1, 1};
  long remap[] = {0, 1, 2, 3, 4};
  ECTRECORD table[] = {
      {nullptr, nullptr, 0, nullptr, nullptr, 3, nullptr},
      {x, nullptr, 0, nullptr, nullptr, 3, nullptr},
      {x, nullptr, 0, nullptr, nullptr, 1, nullptr},
      {arrays, coefficients, 3, mask, remap, 2, work},
  };
  EXPECT_EQ(ECTExtract(2, 0, nullptr, table), 1.0);
  EXPECT_EQ(ECTExtract(4, 0, nullptr, table), 1.0);
  EXPECT_EQ(ECTExtract(2, 1, nullptr, table), 9.0);
  EXPECT_EQ(ECTExtract(3, 2, nullptr, table), 7.0);
  EXPECT_EQ(ECTExtract(2, 3, nullptr, table), 4.0 + 10.0 - 6.0);  // entry 1's values
  EXPECT_EQ(ECTExtract(3, 3, nullptr, table), 4.0 + 10.0 - 6.0);  // entry 2 left out
  EXPECT_EQ(ECTExtract(4, 3, nullptr, table), 16.0 + 10.0 - 14.0);
}

}  // namespace
}  // namespace zota::test
