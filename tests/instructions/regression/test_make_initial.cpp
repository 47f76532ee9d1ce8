// MAKE and INITIAL run as programs: matrix shapes and values, row factors, the panel layout
// and its refusal of a partial individual; INITIAL against R's ar.yw on an AR(2) series
// (initial_reference.R beside this file), copying from another equation, and refusals.
#include <gtest/gtest.h>

#include <string>

#include "../program_test_support.h"

namespace zota::test {
namespace {

class MakeInitialTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    Run("allocate 40\n"
        "compute vy = ||5.246,3.122,3.483,2.873,1.098,0.98,1.756,3.172,3.499,3.103,3.408,0.985,"
        "2.343,2.66,2.979,2.883,1.165,1.041,0.9,2.456,2.669,2.119,1.438,1.121,2.727,1.522,1.401,"
        "2.159,3.478,1.992,1.267,0.324,0.991,1.597,3.452,3.438,2.384,2.692,1.968,1.769||\n"
        "set y = vy(t)\n");
  }
};

TEST_F(MakeInitialTest, MakeShapesAndValues) {
  const struct {
    const char* program;
    const char* expected;
  } cases[] = {
      // The constant is a column of ones; y{1} drops the first entry.
      {"make xx\n# constant y y{1}\ndisplay %rows(xx) %cols(xx) %nobs %nvar\n"
       "display xx(1,1) xx(1,2) xx(1,3) xx(39,3)\n",
       "39 3 39 3\n1.00000 3.12200 5.24600 1.96800\n"},
      {"make(tra,smp=t.le.10,sca=2.0) xx / nn vv\n# y y{2}\n"
       "display %rows(xx) %cols(xx) nn vv xx(1,1) xx(2,1) xx(2,8)\n",
       "2 8 8 2 6.96600 10.49200 6.34400\n"},
      // A missing multiplier drops its entry; a spread scales by 1/sqrt.
      {"make(mul=%if(t.eq.2,%na,1.0)) xx 1 4\n# y\ndisplay %rows(xx) xx(2,1)\n",
       "3 3.48300\n"},
      {"make(spr=4.0) xx 1 2\n# y\ndisplay xx\n", "2.62300\n1.56100\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string out = Run(c.program);
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
  }
}

TEST_F(MakeInitialTest, MakeOnAPanel) {
  Run("calendar(panelobs=3)\nallocate 2//3\nset x = t\nset z = 10*t\n");
  std::string out = Run("make(pan) xx\n# x z\ndisplay %rows(xx) %cols(xx)\ndisplay xx\n");
  EXPECT_NE(out.find("3 4\n1.00000 4.00000 10.00000 40.00000\n2.00000 5.00000 20.00000 "
                     "50.00000\n3.00000 6.00000 30.00000 60.00000\n"),
            std::string::npos)
      << out;
  // Part of an individual has no place in the layout.
  out = Run("make(pan) xx 1//1 2//2\n# x\n");
  EXPECT_NE(out.find("## Unassigned 1502"), std::string::npos) << out;
}

TEST_F(MakeInitialTest, MakeFromEquationsAndRefusals) {
  std::string out = Run("equation(reg) e2 y\n# constant y{1}\nmake(equ=e2,dep) xx\n"
                        "display %rows(xx) %cols(xx) xx(1,2) xx(1,3)\n");
  EXPECT_NE(out.find("39 3 5.24600 3.12200\n"), std::string::npos) << out;
  // DEP with a card list has no dependent variable to add.
  EXPECT_NE(Run("make(dep) xx\n# y\n").find("## Unassigned 403"), std::string::npos);
  EXPECT_NE(Run("make\n").find("## Unassigned 403"), std::string::npos);
  EXPECT_NE(Run("make(las) xx\n").find("## Unassigned 1401"), std::string::npos);
}

TEST_F(MakeInitialTest, InitialEstimates) {
  // R: ar.yw(y, order.max = 2, aic = FALSE): 0.469089226982, -0.191179141414; mean 2.2415.
  std::string out = Run("equation ar2 y 2\ninitial ar2\n");
  EXPECT_NE(out.find("Initial Zezorotes for Equation AR2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("1.618564543"), std::string::npos) << out;
  EXPECT_NE(out.find("0.469089227"), std::string::npos) << out;
  EXPECT_NE(out.find("-0.191179141"), std::string::npos) << out;
  // No AR or MA terms: the constant is the mean.
  out = Run("equation(reg) m y\n# constant\ninitial(noprint) m\ndisplay %eqncoeffs(m)\n");
  EXPECT_NE(out.find("2.24150\n"), std::string::npos) << out;
  // Copied by (series, lag); a term the other equation lacks is 0.
  out = Run("equation(reg) e2 y\n# constant y{1} y{3}\ninitial(tra=ar2,noprint) e2\n"
            "display %eqncoeffs(e2)\n");
  EXPECT_NE(out.find("1.61856 0.46909 0.00000\n"), std::string::npos) << out;
  // Given autocovariances with a missing one: replaced by 0, with warning 1419.
  out = Run("set cv 1 3 = %if(t.eq.3,%na,1.0/t)\ninitial(cov=cv,noprint) ar2\n"
            "display %eqncoeffs(ar2)\n");
  EXPECT_NE(out.find("## Unassigned 1419"), std::string::npos) << out;
  EXPECT_NE(out.find("0.00000 0.66667 -0.33333\n"), std::string::npos) << out;
  // Autocovariances that admit no estimate: the ARMA coefficients stay 0, and it is said.
  out = Run("set cz 1 3 = 0.0\ninitial(cov=cz,noprint) ar2\ndisplay %eqncoeffs(ar2)\n");
  EXPECT_NE(out.find("## Unassigned 1920"), std::string::npos) << out;
  EXPECT_NE(out.find("0.00000 0.00000 0.00000\n"), std::string::npos) << out;
  out = Run("equation(reg) e0 y\n# constant y{0}\ninitial e0\n");
  EXPECT_NE(out.find("## Unassigned 1502"), std::string::npos) << out;
  EXPECT_NE(Run("initial\n").find("## Unassigned 403"), std::string::npos);
  EXPECT_NE(Run("declare equation nn\ninitial nn\n").find("## Unassigned 803"), std::string::npos);
}

}  // namespace
}  // namespace zota::test
