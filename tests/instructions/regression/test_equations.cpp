// The equation object (numbered table, sizing, checks, AR and MA terms) and the expansion
// of coded regressor lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "instructions/regression/regressor_list.h"
#include "language/code/interpreter_state.h"
#include "language/workspace/equation.h"
#include "language/workspace/series.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

// Builds equation objects directly in C++ and checks how they are numbered, grown, validated and
// filled, and how coded regressor lists turn into series and lag pairs. A short program first
// allocates the workspace and ties series numbers 1, 2 and 3 to X, Y and Z, so handles and list
// entries refer to real series. The last two tests pass a hand-filled regression record into an
// equation, once by a direct call and once by saving it for a program to pick up.
class EquationTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The base set-up can skip the test; returning here keeps the program from running and leaves
    // both handles null.
    if (IsSkipped()) return;
    Run("ALLOCATE 3 10\nEQV 1 2 3\nX Y Z\n");
    x_ = SERIES::GetHandle(1);
    y_ = SERIES::GetHandle(2);
  }
  SERIES* x_ = nullptr;
  SERIES* y_ = nullptr;
};

TEST_F(EquationTest, NumberedHandlesAndSizing) {
  // Asking for number 5 after generating two handles extends the table to 5, so number 3 exists
  // too and carries the default label.
  EQUATION::GenerateHandles(2);
  EQUATION* fifth = EQUATION::GetHandle(5);
  EXPECT_EQ(EQUATION::TableLength(), 5);
  EXPECT_STREQ(EQUATION::GetHandle(3)->name, "No Label(3)");
  EXPECT_EQ(fifth->number, 5);
  // Zero gives null and -32766 gives the not-given marker, while another negative number such as
  // -3 raises 801.
  EXPECT_EQ(EQUATION::GetHandle(0), nullptr);
  EXPECT_EQ(EQUATION::GetHandle(-32766), EQUATION::kNotGiven);
  EXPECT_EQ(testing::RaisedError([] { EQUATION::GetHandle(-3); }), 801);

  EQUATION* e = EQUATION::Create(kPermanent);
  // A growing write leaves ten spare slots: 4 gives 14 and 15 gives 25. A request that fits, such
  // as 12 in 14, keeps the same array and its values, and -1 changes nothing. Fresh coefficient
  // slots hold the missing value.
  e->Write(4);
  EXPECT_EQ(e->capacity, 14);
  EXPECT_TRUE(IsMissing(e->own[13]));
  e->own[0] = 1.5;
  double* kept = e->own;
  e->Write(12);
  EXPECT_EQ(e->own, kept);
  EXPECT_EQ(e->own[0], 1.5);
  e->Write(15);
  EXPECT_EQ(e->capacity, 25);
  e->Write(-1);
  EXPECT_EQ(e->capacity, 25);
  delete static_cast<EQUATION_PERM*>(e);
}

TEST_F(EquationTest, UseCheckAndARMATerms) {
  EQUATION* e = EQUATION::Create(kTemporary);
  std::memcpy(e->name, "EQ", 3);
  // An equation never sized fails with 803 even when coefficients are not checked; sizing it to
  // zero terms is enough to pass.
  EXPECT_EQ(testing::RaisedError([&] { e->UseCheck(false); }), 803);
  e->Write(0);
  EXPECT_EQ(testing::RaisedError([&] { e->UseCheck(true); }), 0);
  e->Write(4);
  for (int i = 0; i < 4; ++i) e->own[i] = 1.0;
  EXPECT_EQ(testing::RaisedError([&] { e->UseCheck(true); }), 0);
  // One unusable coefficient among four is enough for 804.
  for (double bad : {missing, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    e->own[2] = bad;
    EXPECT_EQ(testing::RaisedError([&] { e->UseCheck(true); }), 804);
  }
  // The bad value is still in own[2], but with the alternative selected and its count at zero it
  // is not looked at.
  e->useAlternative = 1;
  e->alternativeCount = 0;
  EXPECT_EQ(testing::RaisedError([&] { e->UseCheck(true); }), 0);

  // Lags of the dependent series count as AR terms, so it must be set first. They are stored as 1,
  // 4, 2 and come back sorted as 1, 2, 4.
  e->dependent = y_;
  e->regressors[0] = {y_, 1};
  e->regressors[1] = {y_, 4};
  e->regressors[2] = {y_, 2};
  e->regressors[3] = {SERIES::GetHandle(kSeriesMovingAverage), 1};
  int64_t p = 0, q = 0;
  int64_t *ar = nullptr, *ma = nullptr;
  e->ARMAInfo(&p, &q, &ar, &ma);
  ASSERT_EQ(p, 3);
  ASSERT_EQ(q, 1);
  EXPECT_EQ(std::vector<int64_t>(ar, ar + 3), (std::vector<int64_t>{1, 2, 4}));
  EXPECT_EQ(ma[0], 1);
}

TEST_F(EquationTest, RegressorListsExpand) {
  constexpr int64_t to = -32766, open = -32763, close = -32764;
  // Falling ranges come out rising: lags 4 to 1 give 1, 2, 3, 4 and 2 to 0 gives 0, 1, 2. The
  // exception is 1 to 0, which is empty, as are bare braces.
  struct Case {
    std::vector<int64_t> list;
    std::vector<std::pair<int64_t, int64_t>> table;  // series number, lag
  } cases[] = {
      {{1, open, 1, 2, 3, close}, {{1, 1}, {1, 2}, {1, 3}}},
      {{1, open, 0, close}, {{1, 0}}},
      {{1, open, close}, {}},
      {{1, open, 4, to, 1, close}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {{1, open, 1, to, 0, close}, {}},
      {{1, open, 2, to, 0, close}, {{1, 0}, {1, 1}, {1, 2}}},
      {{3, to, 1}, {{1, 0}, {2, 0}, {3, 0}}},
      {{0, 2, open, -1, close}, {{0, 0}, {2, -1}}},
  };
  for (const Case& c : cases) {
    const auto n = int64_t(c.list.size());
    const int64_t count = RegressionCountExpanded(c.list.data(), n);
    ASSERT_EQ(count, int64_t(c.table.size()));
    // The extra last element holds lag 99 as a guard, so a write beyond the count shows up.
    std::vector<VARLAG> table(size_t(count) + 1, VARLAG{nullptr, 99});
    RegressionExpandTable(table.data(), c.list.data(), n);
    for (size_t i = 0; i < c.table.size(); ++i) {
      EXPECT_EQ(table[i].series, SERIES::GetHandle(c.table[i].first));
      EXPECT_EQ(table[i].lag, c.table[i].second);
    }
    EXPECT_EQ(table[size_t(count)].lag, 99);  // nothing past the count
  }
  // Counting alone must detect bad lists: 128 for misplaced braces, 129 for an unclosed one, 508
  // for a range lacking an end.
  const struct {
    std::vector<int64_t> list;
    int message;
  } errors[] = {
      {{1, open, 1, close, open, 2, close}, 128}, {{open, 1, close}, 128},
      {{1, close}, 128},                          {{1, to}, 508},
      {{to, 1}, 508},                             {{1, to, to, 2}, 508},
      {{1, open, 1}, 129},                        {{1, to, 3, open, 1, close}, 128},
  };
  for (const auto& e : errors) {
    EXPECT_EQ(testing::RaisedError([&] {
                RegressionCountExpanded(e.list.data(), int64_t(e.list.size()));
              }),
              e.message);
  }
}

TEST_F(EquationTest, RegressionRecordDefinesEquation) {
  SERIES* z = SERIES::GetHandle(3);
  VARLAG table[2] = {{x_, 0}, {z, 1}};
  double beta[2] = {1.5, -2.0};
  double resid[6] = {missing, missing, 0.1, -0.2, 0.3, missing};  // entries 2..4
  REGRESSIONINFO record;
  record.Table = table;
  record.Coefficients = beta;
  record.NReg = 2;
  record.Dependent = y_;
  record.SEESQ = 0.25;
  record.Range.start = 2;
  record.Range.end = 4;

  EQUATION* e = EQUATION::Create(kTemporary);
  e->identity = 1;  // a definition from a fit is never an identity
  RegressionDefineEquation(&record, e, resid);
  ASSERT_EQ(e->count, 2);
  EXPECT_EQ(e->regressors[1].series, z);
  EXPECT_EQ(e->regressors[1].lag, 1);
  EXPECT_EQ(e->own[0], 1.5);
  EXPECT_EQ(e->own[1], -2.0);
  EXPECT_EQ(e->dependent, y_);
  EXPECT_EQ(e->variance, 0.25);
  EXPECT_EQ(e->identity, 0);
  ASSERT_NE(e->residuals->Data(), nullptr);
  EXPECT_EQ(e->residuals->definedStart, 2);
  EXPECT_EQ(e->residuals->definedEnd, 4);
  // Residuals keep their entry numbers, so r[2] is the first defined value, not r[0].
  const double* r = reinterpret_cast<const double*>(e->residuals->Data());
  EXPECT_EQ(r[2], 0.1);
  EXPECT_EQ(r[4], 0.3);

  // A record whose range was never set leaves no residuals instead of reading far outside
  // the array; the rest is still defined.
  REGRESSIONINFO unset = record;
  unset.Range = RANGEINFO{-32766, -32766};
  RegressionDefineEquation(&unset, e, resid);
  // The residuals stored by the first call are gone as well, not left over from the earlier fit.
  EXPECT_EQ(e->residuals->Data(), nullptr);
  EXPECT_EQ(e->count, 2);

  // Without an equation nothing happens.
  RegressionDefineEquation(&record, nullptr, resid);
  RegressionDefineEquation(&record, EQUATION::kNotGiven, resid);
}

TEST_F(EquationTest, LastRegressionDefinesEquationInAProgram) {
  VARLAG table[2] = {{x_, 0}, {x_, 1}};
  double beta[2] = {0.5, 3.0};
  REGRESSIONINFO record;
  record.KindFlags = kRegHasArrays | kRegLinearForm;
  record.Table = table;
  record.Coefficients = beta;
  record.NReg = 2;
  record.Dependent = y_;
  record.SEESQ = 1.75;
  record.Range.start = 2;
  record.Range.end = 9;
  // Saving makes this the last regression, which EQUATION(LAS) reads; the displayed variance is
  // its SEESQ.
  record.Save();
  const std::string out =
      Run("DECLARE EQUATION E\nEQUATION(LAS) E\nDISPLAY %EQNSIZE(E) %EQNVARIANCE(E)\n"
          "DISPLAY %EQNCOEFFS(E)\n");
  EXPECT_EQ(out, "2 1.75000\n0.50000 3.00000\n");
  // The saved record outlives the call that made it, so it is dropped before another test can pick
  // it up.
  REGRESSIONINFO::ForgetSaved();
}

}  // namespace
}  // namespace zota::test
