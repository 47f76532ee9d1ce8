// The optimiser record: the convergence test, the closing messages and the iteration trace.
#include "numerics/optimisers/optimiser_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zota;

namespace {

// Appends, because one message or trace may arrive in several calls; data must point at a
// std::string.
void Capture(const char* text, void* data) { *static_cast<std::string*>(data) += text; }

// Owns the buffers that info refers to by raw pointer. A copy would still write to the source's
// vectors and text, so each test builds its own and keeps it in place.
struct Record {
  NONLININFO info;
  std::vector<double> coeffs, change;
  std::string text;

  explicit Record(std::vector<double> b, std::vector<double> d = {})
      : coeffs(std::move(b)), change(std::move(d)) {
    info.CopySettings(NONLINSETTINGS{});
    info.n = int64_t(coeffs.size());
    // Missing changes are filled with zeros. This has to come before change.data() is taken, since
    // growing the vector can move its storage.
    change.resize(coeffs.size());
    info.coeffs = coeffs.data();
    info.change = change.data();
    info.sink.text = Capture;
    info.sink.data = &text;
  }
};

TEST(OptimiserRecord, DefaultsAreCopiedByAssignment) {
  NONLINSETTINGS settings;
  settings.mutate = 4;
  NONLININFO info;
  // Set before the copy, so that a CopySettings that reset the work part would show up below.
  info.iterations = 7;
  info.CopySettings(settings);
  EXPECT_EQ(info.mutate, 4);
  EXPECT_EQ(info.cvcrit, 1e-5);
  EXPECT_EQ(info.population, 6);
  EXPECT_EQ(info.iterations, 7);  // the work part is not touched
}

TEST(OptimiserRecord, ConvergedOnCoefficientsAndValues) {
  struct Case {
    int criterion;
    double coeff, change, oldValue, newValue, cvcrit;
    double crit;
    LOGICAL converged;
  };
  // Under criterion 0 the change is divided by the coefficient's size once that exceeds 1: 0.001 /
  // 50 = 0.00002, but 0.001 at 0.5 stays 0.001. Criterion 1 uses the relative change of the
  // function value: |5 - 4| / 4 = 0.25. With an old value of 0 there is nothing to divide by, and
  // critValue is expected to be 0, which counts as converged although the new value is 5.
  const Case cases[] = {
      {0, 0.5, 0.001, 1, 1, 1e-5, 0.001, 0},       // small coefficient: absolute change
      {0, 50, 0.001, 1, 1, 1e-5, 0.00002, 0},      // large coefficient: relative change
      {0, 50, 0.001, 1, 1, 0.00002, 0.00002, 1},   // equality converges
      {0, -2, 0.00001, 1, 1, 1e-5, 0.000005, 1},
      {1, 1, 1, 0, 5, 1e-5, 0, 1},                 // old value exactly 0: criterion 0
      {1, 1, 1, 4, 5, 0.25, 0.25, 1},
      {1, 1, 1, 4, 5, 0.2, 0.25, 0},
  };
  for (const Case& c : cases) {
    // The second coefficient does not change, so the expected criterion comes from the first
    // alone.
    Record r({c.coeff, 0.25}, {c.change, 0});
    r.info.criterion = c.criterion;
    r.info.cvcrit = c.cvcrit;
    EXPECT_EQ(r.info.Converged(c.oldValue, c.newValue), c.converged) << c.coeff << " " << c.change;
    EXPECT_DOUBLE_EQ(r.info.critValue, c.crit);
  }
}

TEST(OptimiserRecord, ConvergedNeverAtAnInvalidValue) {
  // The zero change would satisfy the coefficient test, so only the invalid function value can
  // prevent convergence.
  Record r({1.0}, {0.0});
  // An arbitrary marker: critValue must keep it when Converged turns down a value.
  r.info.critValue = 42;
  EXPECT_EQ(r.info.Converged(missing, 1.0), 0);
  EXPECT_EQ(r.info.Converged(1.0, -std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(r.info.critValue, 42);
}

TEST(OptimiserRecord, FinalMessages) {
  const std::string stalledTail =
      "ZEZOROTION POSSIBLY HAS STALLED OR MACHINE ROUNDOFF IS MAKING FURTHER PROGRESS DIFFICULT\n"
      "TRY DIFFERENT SETTING FOR EXACTLINE, DERIVES OR ALPHA ON NLPAR\n"
      "RESTARTING ZEZOROTION FROM LAST ZEZOROTES OR DIFFERENT INITIAL GUESSES/PMETHOD OPTION "
      "MIGHT ALSO WORK\n";
  const std::string lowCount =
      "LOW ITERATION COUNT ON BFGS MAY LEAD TO POOR ZEZOROTES FOR STANDARD ERRORS\n";
  struct Case {
    int status;
    int method;
    int64_t iterations;
    double bestStep;
    std::string text;
  };
  // With status 2, a bestStep of exactly 0 adds the subiterations line before the stalled text.
  // With status 1, the low-count note appears for BFGS at 3 iterations but not at 5, and not for
  // simplex at 3. Status 0 reports the last criterion instead of the gradient.
  const Case cases[] = {
      {2, kMethodBFGS, 12, 0.5,
       "NO CONVERGENCE IN 12 ITERATIONS. FINAL NORMED GRADIENT    0.12500\n" + stalledTail},
      {2, kMethodBFGS, 12, 0.0,
       "NO CONVERGENCE IN 12 ITERATIONS. FINAL NORMED GRADIENT    0.12500\n"
       "SUBITERATIONS LIMIT EXCEEDED.\n" + stalledTail},
      {1, kMethodBFGS, 3, 1,
       "Convergence in     3 Iterations. Final criterion was  0.0000050 <=  0.0000100\n" + lowCount},
      {1, kMethodBFGS, 5, 1,
       "Convergence in     5 Iterations. Final criterion was  0.0000050 <=  0.0000100\n"},
      {1, kMethodSimplex, 3, 1,
       "Convergence in     3 Iterations. Final criterion was  0.0000050 <=  0.0000100\n"},
      {0, kMethodGaussNewton, 100, 1,
       "NO CONVERGENCE IN 100 ITERATIONS\nLAST CRITERION WAS  0.0000050\nTRY INCREASING ITERS "
       "OPTION\n"},
  };
  for (const Case& c : cases) {
    // Five coefficients, the same in every case, so the messages differ only through the fields
    // set below.
    Record r({1, 2, 3, 4, 5});
    r.info.status = c.status;
    r.info.method = c.method;
    r.info.iterations = c.iterations;
    r.info.bestStep = c.bestStep;
    r.info.gradNorm = 0.125;
    r.info.critValue = 0.000005;
    char text[kFinalMessageSize];
    ASSERT_EQ(r.info.FinalMessage(text, sizeof text), 1);
    EXPECT_EQ(std::string(text), c.text);
  }
}

TEST(OptimiserRecord, FinalMessageIsBoundedAndSkippedForNonEstimates) {
  Record r({1});
  r.info.status = 2;
  r.info.method = kMethodBFGS;
  char small[40];
  std::fill(small, small + sizeof small, 'x');
  // The size passed is smaller than the array, so a write past it is seen without leaving the
  // array: 29 characters and the terminator fill indices 0 to 29, and the 'x' at 31 must survive.
  ASSERT_EQ(r.info.FinalMessage(small, 30), 1);
  EXPECT_EQ(std::string(small).size(), 29u);
  EXPECT_EQ(small[31], 'x');
  // Status is still 2 here, so it is the method alone that suppresses the message; the return
  // value is 0 and the caller's text stays as it was.
  for (int method : {kMethodEvaluateOnly, kMethodGridSearch, kMethodInitialGuess}) {
    r.info.method = method;
    char text[8] = "keep";
    EXPECT_EQ(r.info.FinalMessage(text, sizeof text), 0);
    EXPECT_STREQ(text, "keep");
  }
}

TEST(OptimiserRecord, TraceOfANegatedSevenParameterIteration) {
  // Seven values make the list wrap after five, and the sizes cover both formats: 3e-7 is printed
  // in scientific notation, the others with six decimals.
  Record r({1, -2.5, 3e-7, 4, 5, 6, 123456789});
  NONLININFO& info = r.info;
  info.method = kMethodBFGS;
  // The trace flips the sign of both function values, so -10 and -12.5 are printed as 10 and 12.5.
  info.negated = 1;
  info.iterations = 3;
  info.functionCalls = 12;
  info.cosine = 0.5;
  info.alphaUsed = 0.001;
  // Each flag set adds its own line to the trace.
  info.eventFlags = kEventSignsSwitched | kEventBFGSAdjusted;
  info.gradNorm = 1.5;
  info.diagnostic = 0.25;
  info.subiterCount = 2;
  info.distanceScale = 0.5;
  info.TraceStdClimb(-10, -12.5);
  EXPECT_EQ(r.text,
            "\nBFGS Optimization, Iteration 3. Function Calls 12.\n"
            " Cosine of Angle between Direction and Gradient  0.5000000. Alpha used was 0.001000\n"
            " Signs switched on negative diagonal elements of inverse Hessian\n"
            " BFGS update adjusted.\n"
            " Adjusted squared norm of gradient 1.5\n"
            " Diagnostic measure (0=perfect) 0.2500\n"
            " Subiterations 2. Distance scale  0.500000000\n"
            "Old Function = 10.000000        New Function = 12.500000\n"
            "New Coefficients:\n"
            "      1.000000      -2.500000   3.000000e-07       4.000000       5.000000\n"
            "      6.000000 123456789.000000 \n");
}

TEST(OptimiserRecord, TraceHeadingsByMode) {
  Record r({1});
  r.info.method = kMethodConjugateGradient;
  r.info.distanceScale = 0.25;
  r.info.TraceStdClimb(2, 1);
  EXPECT_NE(r.text.find("Conjugate Gradient Optimization, Iteration 0."), std::string::npos);
  EXPECT_NE(r.text.find(" Distance scale  0.250000000\n"), std::string::npos);
  // Capture appends, so without clearing, a heading from the earlier trace could satisfy the next
  // search.
  r.text.clear();
  r.info.method = kMethodGaussNewton;
  r.info.marquardt = 1;
  // A count of -1 stands for an exact line search only while marquardt is 0. With marquardt set,
  // the number itself is printed, which is why the same count gives two different headings below.
  r.info.subiterCount = -1;
  r.info.TraceStdClimb(2, 1);
  EXPECT_NE(r.text.find(" Marquardt Subiterations -1. Distance scale"), std::string::npos);
  r.text.clear();
  r.info.marquardt = 0;
  r.info.TraceStdClimb(2, 1);
  EXPECT_NE(r.text.find(" Exact Line Search. Distance scale"), std::string::npos);
}

}  // namespace
