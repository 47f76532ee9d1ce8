// The regressor-table, regressor-list, instrument and last-regression functions, run as
// programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/messages.h"
#include "language/workspace/cross_moment.h"
#include "language/workspace/matrix.h"
#include "reports/regression_info.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

class RegressorFunctionTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    Run("ALLOCATE 0 12\nSET X = T\nSET Z = SQRT(T)+SIN(T)\nSET W = COS(T)\n"
        "SET Y = 1 + 2*X + 0.5*Z + 0.3*COS(3*T)\n");
    x_ = static_cast<SERIES*>(Global("X"))->number;
  }
  // A vector's elements, or a table's (2 x n) elements by columns.
  std::vector<int64_t> Integers(const char* name) {
    auto* m = static_cast<MATRIX*>(Global(name));
    if (m == nullptr || m->data == nullptr) return {};
    const auto* d = static_cast<const int64_t*>(m->data);
    const bool table = hashGlobal->Find(name)->type == kTypeRectangularInteger;
    return std::vector<int64_t>(d, d + (table ? 2 * m->columns : m->rows * std::max<int64_t>(m->columns, 1)));
  }
  int64_t Integer(const char* name) { return *static_cast<int64_t*>(Global(name)); }
  double Number(const char* name) { return *static_cast<double*>(Global(name)); }
  int64_t ErrorOf(const std::string& program) {
    Run(program.c_str());
    return ErrorCode;
  }
  int64_t x_ = 0;
};

// Tables and lists: the documented results, and lists turned to tables and back.
TEST_F(RegressorFunctionTest, TablesAndLists) {
  const std::string x = std::to_string(x_);
  Run(("DECLARE RECTANGULAR[INTEGER] A B U E F\nDECLARE VECTOR[INTEGER] L M G\n"
       "DECLARE INTEGER N K P\n"
       "COMPUTE A = ||" + x + "," + x + "," + x + "," + x + "|0,1,2,3||\n"
       "COMPUTE B = ||" + x + "|1||\n"
       "COMPUTE U = %TABLEMERGE(A,B)\nCOMPUTE E = %TABLEDIFF(A,A)\n"
       "COMPUTE G = %TABLEFINDMISS(A,B)\nCOMPUTE P = %TABLEFIND(A," + x + ",2)\n"
       "COMPUTE L = %RLADDLAG(%RLEMPTY()," + x + ",2)\nCOMPUTE N = %RLCOUNT(L)\n"
       "COMPUTE F = %TABLEFROMRL(%RLFROMTABLE(A))\n"
       "COMPUTE M = %RLADDLAGLIST(%RLEMPTY()," + x + ",||1,-32766,4||)\n"
       "COMPUTE K = %RLCOUNT(M)\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integers("U").size(), 8u);
  EXPECT_EQ(Integers("E").size(), 0u);
  EXPECT_EQ(Integers("G"), (std::vector<int64_t>{1, 3, 4}));
  EXPECT_EQ(Integer("P"), 3);
  EXPECT_EQ(Integers("L"), (std::vector<int64_t>{x_, -32763, 2, -32764}));
  EXPECT_EQ(Integer("N"), 1);
  EXPECT_EQ(Integers("F"), Integers("A"));
  EXPECT_EQ(Integer("K"), 4);
  // A table needs two rows; a malformed list is refused by the counters and verified as 0.
  EXPECT_EQ(ErrorOf("DECLARE RECTANGULAR[INTEGER] R3(3,1)\n"
                    "COMPUTE P = %TABLEFIND(R3,1,0)\n"), 1513);
  EXPECT_EQ(ErrorOf("COMPUTE K = %RLCOUNT(||" + x + ",-32766||)\n"), 508);
  Run(("COMPUTE K = %RLVERIFY(||" + x + ",-32763,1||)\nCOMPUTE N = %RLVERIFY(L)\n").c_str());
  EXPECT_EQ(Integer("K"), 0);
  EXPECT_EQ(Integer("N"), 1);
}

// %REGSAVE, another fit and %REGLOAD bring back the first regression's results and
// residuals; a forged or released snapshot is refused.
TEST_F(RegressorFunctionTest, SaveAndLoadTheLastRegression) {
  Run("LINREG(NOPRINT) Y 2 11\n# CONSTANT X Z\n"
      "DECLARE VECTOR[INTEGER] SAVED\nCOMPUTE SAVED = %REGSAVE()\n");
  ASSERT_EQ(ErrorCode, 0);
  const double rss = Number("%RSS");
  const int64_t nobs = Integer("%NOBS");
  const double r5 = reinterpret_cast<double*>(static_cast<SERIES*>(Global("%RESIDS"))->Data())[5];
  Run("LINREG(NOPRINT) Y 1 12\n# CONSTANT W\n");
  EXPECT_NE(Number("%RSS"), rss);
  Run("DECLARE VECTOR[INTEGER] BACK\nCOMPUTE BACK = %REGLOAD(SAVED)\n"
      "DECLARE RECTANGULAR[INTEGER] TAB\nCOMPUTE TAB = %REGTABLE()\n"
      "DECLARE INTEGER S0 S1 ST\nCOMPUTE S0 = %REGSTART()\nCOMPUTE S1 = %REGEND()\n"
      "COMPUTE ST = %REGSTATUS()\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("%RSS"), rss);
  EXPECT_EQ(Integer("%NOBS"), nobs);
  EXPECT_EQ(Integer("S0"), 2);
  EXPECT_EQ(Integer("S1"), 11);
  EXPECT_EQ(Integer("ST"), 127);
  EXPECT_EQ(Integers("TAB").size(), 6u);
  auto* beta = static_cast<MATRIX*>(Global("%BETA"));
  EXPECT_EQ(beta->rows, 3);
  EXPECT_EQ(static_cast<double*>(beta->data), REGRESSIONINFO::Saved().Coefficients);
  auto* resids = static_cast<SERIES*>(Global("%RESIDS"));
  EXPECT_EQ(reinterpret_cast<double*>(resids->Data())[5], r5);
  EXPECT_EQ(resids->definedStart, 2);
  EXPECT_EQ(resids->definedEnd, 11);

  EXPECT_EQ(ErrorOf("COMPUTE SAVED(2) = SAVED(2)+1\nCOMPUTE BACK = %REGLOAD(SAVED)\n"), 1911);
  EXPECT_EQ(ErrorOf("DECLARE VECTOR[INTEGER] SHORT(5)\n"
                    "COMPUTE BACK = %REGLOAD(SHORT)\n"), 605);
  Run("COMPUTE SAVED(2) = SAVED(2)-1\nCOMPUTE BACK = %REGLOAD(SAVED)\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(ErrorOf("RELEASE(REGRESSION)\nCOMPUTE BACK = %REGLOAD(SAVED)\n"), 1911);
}

// ALLOCATE's REG sizes the saved regression's blocks, so later and larger fits reuse them;
// a size no memory could hold is refused at the save, not wrapped into a small block. CMO
// is kept until the cross-moment blocks are released.
TEST_F(RegressorFunctionTest, AllocateSizesTheSavedBlocks) {
  Run("ALLOCATE(REG=100,CMO=7) 0 12\nLINREG(NOPRINT) Y\n# CONSTANT X\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(REGRESSIONINFO::Saved().Entries, 100);
  EXPECT_EQ(CMoment.UserSize, 7);
  const double* blocks = REGRESSIONINFO::Saved().Coefficients;
  Run("LINREG(NOPRINT) Y\n# CONSTANT X Z W\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(REGRESSIONINFO::Saved().Coefficients, blocks);
  Run("RELEASE(CMO)\n");
  EXPECT_EQ(CMoment.UserSize, 0);
  EXPECT_EQ(ErrorOf("ALLOCATE(REG=2000000000) 0 12\nLINREG(NOPRINT) Y\n# CONSTANT X\n"),
            msg::kNoMemory);
  // The refused save left the last regression as it was; once released, blocks are sized
  // by the fit again.
  EXPECT_EQ(REGRESSIONINFO::Saved().Entries, 100);
  EXPECT_EQ(ErrorOf("RELEASE(REGRESSION)\nALLOCATE 0 12\nLINREG(NOPRINT) Y\n# CONSTANT X\n"), 0);
  EXPECT_EQ(REGRESSIONINFO::Saved().Entries, 2);
}

// The instrument list in expressions, and the refusal without one.
TEST_F(RegressorFunctionTest, InstrumentFunctions) {
  EXPECT_EQ(ErrorOf("DECLARE VECTOR[INTEGER] IL\nCOMPUTE IL = %INSTLIST()\n"), 1408);
  Run("INSTRUMENTS CONSTANT X{0 TO 1} W\nDECLARE VECTOR XV\nCOMPUTE XV = %INSTXVECTOR(5)\n"
      "DECLARE RECTANGULAR[INTEGER] IT\nCOMPUTE IT = %INSTTABLE()\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NINSTR"), 4);
  auto* xv = static_cast<MATRIX*>(Global("XV"));
  ASSERT_EQ(xv->rows, 4);
  const auto* v = static_cast<const double*>(xv->data);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 5);
  EXPECT_EQ(v[2], 4);
  EXPECT_EQ(Integers("IT").size(), 8u);
}

}  // namespace
}  // namespace zota::test
