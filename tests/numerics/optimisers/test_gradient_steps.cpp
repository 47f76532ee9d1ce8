// The step engine of the gradient methods: step-length rules, stalls, Marquardt steps, the
// BFGS and BHHH updates, the line minimum and the conjugate-gradient loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/memory.h"
#include "numerics/optimisers/conjugate_gradient.h"
#include "numerics/optimisers/gauss_newton.h"
#include "numerics/optimisers/line_minimum.h"
#include "numerics/optimisers/quasi_newton.h"
#include "numerics/optimisers/variable_metric.h"

using namespace zota;

namespace {

// An objective that returns scripted values in turn and records where it was asked.
struct Script {
  std::vector<double> values;
  std::vector<double> points;
  size_t next = 0;
  double after = 0;  // value once the script is used up
};

double Scripted(double* b, void* user) {
  auto* s = static_cast<Script*>(user);
  s->points.push_back(b[0]);
  return s->next < s->values.size() ? s->values[s->next++] : s->after;
}

void Capture(const char* text, void* data) { *static_cast<std::string*>(data) += text; }

// A one- or two-parameter record set up by the calling protocol with hinv = I.
struct Fixture {
  TempScope scope;
  NONLININFO info;
  std::vector<double> arrays;
  std::string text;

  explicit Fixture(long n, std::vector<double> start) {
    info.CopySettings(NONLINSETTINGS{});
    arrays.assign(size_t(4 * n), 0.0);
    info.n = n;
    info.coeffs = arrays.data();
    info.prevCoeffs = info.coeffs + n;
    info.change = info.prevCoeffs + n;
    info.direction = info.change + n;
    std::copy(start.begin(), start.end(), info.coeffs);
    info.StartEstimation();
    QNSetup(&info, n, FALSE);
    std::fill(info.hinv, info.hinv + n * (n + 1) / 2, 0.0);
    for (long i = 0; i < n; ++i) info.hinv[i * (i + 1) / 2 + i] = 1;
    info.sink.text = info.sink.alert = Capture;
    info.sink.data = &text;
  }
};

TEST(StepRules, FirstTrials) {
  struct Case {
    const char* what;
    std::vector<double> script;   // values at the trials, f0 = 0, slope 1
    std::vector<double> points;   // coefficients evaluated (start 0, direction 1)
    double step;
  };
  const Case cases[] = {
      {"ratio at delta is accepted", {-0.1}, {-1}, 1},
      {"ratio 0.95 doubles the step", {-0.95, -1.0}, {-1, -2}, 2},
      {"NA halves the step", {missing, -0.3}, {-1, -0.5}, 0.5},
      {"infinity halves the step", {-INFINITY, -0.3}, {-1, -0.5}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fx(1, {0});
    fx.info.gradient[0] = 1;
    Script script{c.script, {}};
    double value = 0;
    QNStep(&value, Scripted, &fx.info, &script);
    EXPECT_EQ(script.points, c.points);
    EXPECT_EQ(fx.info.functionCalls, int64_t(c.points.size()));
    EXPECT_EQ(fx.info.distanceScale, c.step);
    EXPECT_EQ(value, c.script.back());
    EXPECT_EQ(fx.info.coeffs[0], -c.step);
  }
}

TEST(StepRules, ExactBracketing) {
  struct Case {
    const char* what;
    double loStep, loValue, hiStep, hiValue, bestStep, bestValue;
    double trial, value;
    int action;
    double next;
    bool alert;
  };
  const double na = missing;
  const Case cases[] = {
      {"no upper bracket yet: double", 0, 0, 0, na, 0, 0, 1, -1, 2, 2, false},
      {"worse than the lower end: bracketed", 0, 0, 0, na, 0, 0, 1, 0.5, 0, 1, false},
      {"beyond the best and no better: bracketed", 1, -1, 0, na, 1, -1, 2, -0.5, 0, 2, false},
      {"invalid: halve towards the lower end", 0, 0, 0, na, 0, 0, 1, na, -1, 0.5, false},
      {"upper bracket with an invalid value: half-way up", 0, 0, 1, na, 0, 0, 0.5, -1, 3, 0.75,
       false},
      {"inconsistent bracket: alert and contract", 0, 0, 2, 3, 0, 0, 1.5, -0.2, -1, 0.75, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fx(1, {0});
    NONLININFO& info = fx.info;
    info.loStep = c.loStep, info.loValue = c.loValue;
    info.hiStep = c.hiStep, info.hiValue = c.hiValue;
    info.bestStep = c.bestStep, info.bestValue = c.bestValue;
    info.secondStep = 0, info.secondValue = 0;
    info.prevTrialStep = 0, info.prevTrialValue = 0;
    info.trialStep = c.trial, info.trialValue = c.value;
    EXPECT_EQ(QNStepAdjust(0, TRUE, &info), c.action);
    EXPECT_EQ(info.trialStep, c.next);
    EXPECT_EQ(fx.text == "This shouldn't happen", c.alert);
  }
}

TEST(StepRules, ZeroGradientTakesNoStep) {
  Fixture fx(1, {3});
  fx.info.gradient[0] = 0;
  Script script;
  double value = 5;
  QNStep(&value, Scripted, &fx.info, &script);
  EXPECT_TRUE(script.points.empty());
  EXPECT_EQ(fx.info.coeffs[0], 3);
  EXPECT_DOUBLE_EQ(fx.info.diagnostic, 0.6);
  EXPECT_EQ(fx.info.status, 0);  // the first iteration never converges
}

// A gradient that claims steep descent where the function only rises: every search ends at
// a zero step while the gradient stays large, which is a stall after four iterations.
double Rising(double* b, void*) { return 1 + std::fabs(b[0]); }
void SteepGradient(NONLININFO* info, void*) { info->gradient[0] = 10; }

TEST(StepRules, FourUnhealthyIterationsStall) {
  Fixture fx(1, {0});
  fx.info.objective = Rising;
  fx.info.gradientFn = SteepGradient;
  fx.info.firstHessianUpdate = fx.info.hessianUpdate = VMHessianAlreadyDone;
  fx.info.iterLimit = 10;
  fx.info.subiterations = 3;
  fx.info.method = kMethodBFGS;
  VariableMetric(&fx.info, nullptr);
  EXPECT_EQ(fx.info.status, 2);
  EXPECT_EQ(fx.info.iterations, 4);
  EXPECT_EQ(fx.info.coeffs[0], 0);
  char text[kFinalMessageSize];
  fx.info.FinalMessage(text, sizeof text);
  EXPECT_NE(std::string(text).find("SUBITERATIONS LIMIT EXCEEDED."), std::string::npos);
}

// A gradient that cannot be computed is never a convergence, however small the step.
void NaNGradient(NONLININFO* info, void*) { info->gradient[0] = missing; }

TEST(StepRules, InvalidGradientNeverConverges) {
  Fixture fx(1, {0});
  fx.info.objective = Rising;
  fx.info.gradientFn = NaNGradient;
  fx.info.firstHessianUpdate = fx.info.hessianUpdate = VMHessianAlreadyDone;
  fx.info.iterLimit = 10;
  VariableMetric(&fx.info, nullptr);
  EXPECT_NE(fx.info.status, 1);
}

TEST(Marquardt, WorseTrialsStayAtTheStart) {
  Fixture fx(1, {2});
  fx.info.marquardt = 1;
  fx.info.subiterations = 3;
  fx.info.distanceScale = 0.01;
  fx.info.gradient[0] = 1e-9;  // the trials hardly move: the criterion would be met
  Script script{{}, {}, 0, 7.0};
  double value = 5;
  QNStep(&value, Scripted, &fx.info, &script);
  EXPECT_EQ(script.points.size(), 3u);
  EXPECT_DOUBLE_EQ(fx.info.distanceScale, 1.0);
  EXPECT_EQ(fx.info.coeffs[0], 2);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(fx.info.status, 0);
  // The lambdas tried were 0.001, 0.01 and 0.1: steps g / (1 + lambda).
  EXPECT_NEAR(2 - script.points[0], 1e-9 / 1.001, 1e-15);
  EXPECT_NEAR(2 - script.points[2], 1e-9 / 1.1, 1e-15);

  fx.info.subiterations = 0;
  script.points.clear();
  QNStep(&value, Scripted, &fx.info, &script);
  EXPECT_TRUE(script.points.empty());
  EXPECT_EQ(value, 5);
  EXPECT_EQ(fx.info.coeffs[0], 2);
}

TEST(Marquardt, ImprovementConvergesOnTheCriterion) {
  Fixture fx(1, {2});
  fx.info.marquardt = 1;
  fx.info.distanceScale = 0.01;
  fx.info.gradient[0] = 1e-9;
  Script script{{4.0}, {}};
  double value = 5;
  QNStep(&value, Scripted, &fx.info, &script);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(fx.info.status, 1);
  EXPECT_DOUBLE_EQ(fx.info.distanceScale, 0.001);
}

// BFGS: s and y go in through stepCoeffs - oldCoeffs and gradient - oldGradient.
void SetStep(Fixture& fx, const std::vector<double>& s, const std::vector<double>& y) {
  for (size_t i = 0; i < s.size(); ++i) {
    fx.info.oldCoeffs[i] = 1, fx.info.stepCoeffs[i] = 1 + s[i];
    fx.info.oldGradient[i] = 2, fx.info.gradient[i] = 2 + y[i];
  }
}

TEST(BFGSUpdate, DampingKeepsCurvature) {
  Fixture fx(2, {0, 0});
  fx.info.hinv[0] = 2, fx.info.hinv[1] = 0.5, fx.info.hinv[2] = 1;
  const std::vector<double> y = {1, 0.5};
  // y'Hy = 2 + 0.5 + 0.25 = 2.75; s with y.s = 0.005 y'Hy.
  const std::vector<double> s = {0.005 * 2.75, 0};
  SetStep(fx, s, y);
  VMHessianBFGS(&fx.info, nullptr);
  const double* v = fx.info.rowWork;
  EXPECT_NEAR(v[0] * y[0] + v[1] * y[1], 0.01 * 2.75, 1e-15);
  EXPECT_TRUE(fx.info.eventFlags & kEventBFGSAdjusted);
  // The updated matrix maps y to v (the secant condition of the damped step).
  double hy[2];
  PackedTimes(fx.info.hinv, y.data(), hy, 2);
  EXPECT_NEAR(hy[0], v[0], 1e-12);
  EXPECT_NEAR(hy[1], v[1], 1e-12);
}

TEST(BFGSUpdate, UndampedMatchesTheInverseFormula) {
  Fixture fx(3, {0, 0, 0});
  const double H[3][3] = {{2, 0.3, -0.1}, {0.3, 1.5, 0.2}, {-0.1, 0.2, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) fx.info.hinv[i * (i + 1) / 2 + j] = H[i][j];
  const std::vector<double> s = {0.4, -0.2, 0.7}, y = {1.1, -0.3, 0.9};
  SetStep(fx, s, y);
  VMHessianBFGS(&fx.info, nullptr);
  // Nocedal and Wright (6.17): H+ = (I - rho s y') H (I - rho y s') + rho s s'.
  double rho = 0;
  for (int i = 0; i < 3; ++i) rho += y[size_t(i)] * s[size_t(i)];
  rho = 1 / rho;
  double L[3][3], LH[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) L[i][j] = (i == j) - rho * s[size_t(i)] * y[size_t(j)];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      LH[i][j] = 0;
      for (int k = 0; k < 3; ++k) LH[i][j] += L[i][k] * H[k][j];
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) {
      double expected = rho * s[size_t(i)] * s[size_t(j)];
      for (int k = 0; k < 3; ++k) expected += LH[i][k] * L[j][k];
      EXPECT_NEAR(fx.info.hinv[i * (i + 1) / 2 + j], expected, 1e-13);
    }
  EXPECT_FALSE(fx.info.eventFlags & kEventBFGSAdjusted);
}

TEST(BFGSUpdate, NonPositiveCurvatureLeavesHinv) {
  Fixture fx(2, {0, 0});
  fx.info.hinv[1] = 0;
  fx.info.hinv[2] = -1;  // y'Hy = 1 - 1 = 0
  SetStep(fx, {1, 1}, {1, 1});
  VMHessianBFGS(&fx.info, nullptr);
  EXPECT_EQ(fx.info.hinv[0], 1);
  EXPECT_EQ(fx.info.hinv[2], -1);
}

double RowValue(long entry, long i, double**, void*) {
  const double rows[3][2] = {{0, 0}, {1, 0}, {0, 2}};
  return rows[entry][i];
}

TEST(BHHH, StartIsTheInverseDiagonal) {
  Fixture fx(2, {0, 0});
  fx.info.extract.count = 2;
  fx.info.extract.extractFunc = RowValue;
  fx.info.range.start = 1, fx.info.range.end = 2;
  VMHessianBHHHInit(&fx.info, nullptr);
  EXPECT_DOUBLE_EQ(fx.info.hinv[0], 1);
  EXPECT_DOUBLE_EQ(fx.info.hinv[1], 0);
  EXPECT_DOUBLE_EQ(fx.info.hinv[2], 0.25);
  VMHessianBHHH(&fx.info, nullptr);
  EXPECT_DOUBLE_EQ(fx.info.hinv[2], 0.25);
}

TEST(VariableMetric, ZeroLimitEvaluatesOnce) {
  Fixture fx(1, {0});
  Script script;
  fx.info.objective = Scripted;
  fx.info.gradientFn = nullptr;  // must not be called
  fx.info.iterLimit = 0;
  fx.info.iterations = 0;
  VariableMetric(&fx.info, &script);
  EXPECT_EQ(script.points.size(), 1u);
  EXPECT_EQ(fx.info.iterations, 0);
}

// Maximising -(sum of (b_i - i)^2) over seven coefficients from 0 with hinv = I: the first
// search halves its unit step once and lands on the maximum; the second finds a zero
// gradient and converges. The trace prints the natural (maximised) values.
double SevenBowl(double* b, void*) {
  double f = 0;
  for (int i = 0; i < 7; ++i) f += (b[i] - (i + 1)) * (b[i] - (i + 1));
  return f;
}
void SevenGradient(NONLININFO* info, void*) {
  for (int i = 0; i < 7; ++i) info->gradient[i] = 2 * (info->coeffs[i] - (i + 1));
}

TEST(VariableMetric, TraceOfANegatedRun) {
  Fixture fx(7, std::vector<double>(7, 0.0));
  fx.info.objective = SevenBowl;
  fx.info.gradientFn = SevenGradient;
  fx.info.firstHessianUpdate = VMHessianAlreadyDone;
  fx.info.hessianUpdate = VMHessianBFGS;
  fx.info.method = kMethodBFGS;
  fx.info.negated = 1;
  fx.info.trace = 1;
  VariableMetric(&fx.info, nullptr);
  const std::string coefficients =
      "New Coefficients:\n"
      "      1.000000       2.000000       3.000000       4.000000       5.000000\n"
      "      6.000000       7.000000 \n";
  EXPECT_EQ(fx.text,
            "\nBFGS Optimization, Iteration 1. Function Calls 3.\n"
            " Cosine of Angle between Direction and Gradient  1.0000000. Alpha used was 0.000000\n"
            " Adjusted squared norm of gradient 560\n"
            " Diagnostic measure (0=perfect) 0.0000\n"
            " Subiterations 2. Distance scale  0.500000000\n"
            "Old Function = -140.000000      New Function = 0.000000\n" +
                coefficients +
                "\nBFGS Optimization, Iteration 2. Function Calls 3.\n"
                " Cosine of Angle between Direction and Gradient  1.0000000. Alpha used was "
                "0.000000\n"
                " Adjusted squared norm of gradient 0\n"
                " Diagnostic measure (0=perfect) 0.6000\n"
                " Subiterations 0. Distance scale  0.000000000\n"
                "Old Function = 0.000000         New Function = 0.000000\n" +
                coefficients);
  EXPECT_EQ(fx.info.status, 1);
  char text[kFinalMessageSize];
  fx.info.FinalMessage(text, sizeof text);
  EXPECT_EQ(std::string(text),
            "Convergence in     2 Iterations. Final criterion was  0.0000000 <=  0.0000100\n"
            "LOW ITERATION COUNT ON BFGS MAY LEAD TO POOR ZEZOROTES FOR STANDARD ERRORS\n");
}

struct Line {
  double (*fn)(double);
  double a, b;
  double xmin;
};

double Bowl(double t) { return (t - 0.3) * (t - 0.3); }
double Rise(double t) { return t; }
double HoleAtHalf(double t) { return t > 0.45 && t < 0.55 ? missing : (t - 0.5) * (t - 0.5); }

double CallLine(double t, void* context) { return static_cast<Line*>(context)->fn(t); }

TEST(LineMinimum, BrentOnABracket) {
  Line cases[] = {{Bowl, 0, 1, 0.3}, {Bowl, 1, 0, 0.3}, {Rise, 0, 1, 0.0}};
  for (Line& c : cases) {
    double x = -1;
    const double f = LinMin(c.a, c.b, 1e-4, &x, CallLine, &c);
    EXPECT_NEAR(x, c.xmin, 2e-4);
    EXPECT_EQ(f, c.fn(x));
  }
  // Refined down to a tolerance of 1e-10, a minimum at the zero step is exactly 0.
  double x = -1;
  LinMin(0, 1, 1e-4, &x, CallLine, &cases[2]);
  EXPECT_EQ(x, 0.0);
  // Points whose value cannot be computed are never the best.
  Line hole{HoleAtHalf, 0, 1, 0};
  const double f = LinMin(0, 1, 1e-4, &x, CallLine, &hole);
  EXPECT_TRUE(IsValidNumber(f));
  EXPECT_EQ(f, HoleAtHalf(x));
}

// A flat objective with a zero gradient: the old gradient is zero at every iteration.
double Flat(double*, void*) { return 1.0; }
void ZeroGradient(NONLININFO* info, void*) { info->gradient[0] = 0; }

// The gradient itself says the point is stationary: converged at once, without a step and
// without the 0/0 of the direction update.
TEST(ConjugateGradient, StopsAtAZeroGradient) {
  Fixture fx(1, {2});
  fx.info.objective = Flat;
  fx.info.gradientFn = ZeroGradient;
  fx.info.iterLimit = 40000;
  fx.info.subiterations = 1;
  CGMinimize(&fx.info, nullptr);
  EXPECT_EQ(fx.info.iterations, 1);
  EXPECT_EQ(fx.info.status, 1);
  EXPECT_EQ(fx.info.coeffs[0], 2);
  EXPECT_EQ(fx.info.direction[0], 0);
}

// Gauss-Newton with nothing to estimate evaluates the objective once.
LOGICAL NoResiduals(double*, double*, RANGEINFO*, void* user) {
  ++*static_cast<int*>(user);
  return TRUE;
}
double ZeroObjective(double*, RANGEINFO*, void*) { return 0.5; }

TEST(GaussNewton, NoParametersEvaluatesOnce) {
  Fixture fx(1, {0});
  fx.info.n = 0;
  int calls = 0;
  fx.info.residualsFn = NoResiduals;
  fx.info.lsObjectiveFn = ZeroObjective;
  EXPECT_EQ(GaussNewton(&fx.info, &calls), 0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(fx.info.status, 1);
  EXPECT_EQ(fx.info.critValue, 0);
}

}  // namespace
