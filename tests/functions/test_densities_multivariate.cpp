// Density built-ins with array arguments against R (fn_densities_multivariate_reference.R
// beside this file): log densities to 1e-12 relative, Imhof probabilities to 1e-6 (the
// method's own error bound is 1e-7); then the NA rules, the shape messages, and that no
// operand is changed by the kernels, which destroy their input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "functions/function_registry.h"
#include "functions/test_support.h"
#include "functions/matrix/test_support.h"
#include "language/eval/rpn_builder.h"

namespace zota {
namespace {

using test::Raised;

// The two t densities differ in what S means: kLogTDensity takes a covariance matrix and
// kLogTDensityStd a scale matrix. Exchanging them changes the values without raising an error.
enum : int {
  kLogDensity = op::kLogDensityMv,
  kLogDensityDiag = op::kLogDensityDiag,
  kLogDensityCV = op::kLogDensityCV,
  kLogGedDensity = op::kLogGedDensity,
  kLogConcDensity = op::kLogConcDensity,
  kLogTDensity = op::kLogTDensityMv,
  kLogTDensityStd = op::kLogTDensityStdMv,
  kLogDirichlet = op::kLogDirichlet,
  kQFormPdf = op::kQFormPdf,
  kQFormDPdf = op::kQFormDPdf,
};

// S by the lower triangle by rows, u, and the cross products of four draws (see the script).
const std::initializer_list<double> kS = {4, 2, 5, 0.6, 1.5, 3};
const std::initializer_list<double> kU = {0.5, -1.2, 2.0};
const std::initializer_list<double> kUU = {2.14, -1.41, 6.75, -0.5, -2.64, 6.9};
// Q diag(1, 1, 3, 3) Q' for an orthogonal Q.
const std::initializer_list<double> kRotated = {
    1.338461538461539035,  0.030769230769231031,  1.184615384615384404, 0.246153846153846306,
    -0.523076923076923439, 2.815384615384616485,  -0.707692307692307843, -0.246153846153846084,
    0.030769230769230410,  2.661538461538461853};
// Not positive definite (eigenvalues 3 and -1), and singular.
const std::initializer_list<double> kIndefinite = {1, 2, 1};
// Both rows are equal, so the determinant is 1 - 1 = 0 and a factorisation meets a zero pivot.
const std::initializer_list<double> kSingular = {1, 1, 1};

// Fixture that calls a built-in straight through its handler, without the parser. Value and
// Message both expect an empty evaluation stack on entry and leave it empty, which lets the tests
// run long tables of cases one after another.
class MultivariateDensities : public test::MatTest {
 protected:
  void SetUp() override {
    MatTest::SetUp();
    // Value looks its handler up by opcode, so the built-ins must be installed before any test
    // body runs.
    InstallBuiltinFunctions();
  }
  // Runs the opcode's handler on the entries the action pushed, as the evaluator does.
  static double Value(int opcode, const std::function<void()>& push) {
    push();
    // The depth is the index of the top entry and is -1 for an empty stack, so two pushed operands
    // give depth 1 and n = 2. An entry left over from an earlier call would be counted as an
    // argument.
    const int n = int(fixedStack.depth) + 1;
    EVALSTACKTYPE* e = Call(BuiltinFor(opcode), opcode, n);
    EXPECT_EQ(e->type, kTypeReal);
    // The handler has to replace all its operands by one result in the bottom slot.
    EXPECT_EQ(fixedStack.depth, 0);
    // The number is copied out first, because e points to a stack entry and the next line empties
    // the stack.
    const double v = e->real;
    EvalSetDepth(-1);
    return v;
  }
  static std::string Message(int opcode, const std::function<void()>& push) {
    const std::string text = Raised([&] { Value(opcode, push); });
    // An error can leave Value before its own reset, with the operands still on the stack. Without
    // this line the next case would start with too many arguments.
    EvalSetDepth(-1);
    return text;
  }
};

// One row of a table. The operands are pushed by a function and not stored, so each row builds
// them on the stack only when Value runs it.
struct Case {
  const char* what;
  int opcode;
  std::function<void()> push;
  double want = 0;  // unused by the missing-value cases
};

TEST_F(MultivariateDensities, ValuesAgainstR) {
  // Several rows check each other. The row and column forms of u, and the GED with shape 1, must
  // all give the normal value. One component with variance 2.5 at 0.7 gives -0.5 log(2 pi 2.5) -
  // 0.49 / 5 = -1.3771 - 0.098 = -1.4751. For 5 degrees of freedom the covariance form equals the
  // scale form with S multiplied by 3/5.
  const Case cases[] = {
      {"normal", kLogDensity, [] { PushMatrix(Sym(3, kS)); PushMatrix(Vec(kU)); },
       -5.9972975716916253},
      {"normal, one component", kLogDensity, [] { PushMatrix(Sym(1, {2.5})); PushMatrix(Vec({0.7})); },
       -1.4750838991417503},
      {"normal, u as a row", kLogDensity,
       [] { PushMatrix(Sym(3, kS)); PushMatrix(Rect(1, 3, kU)); }, -5.9972975716916253},
      {"diagonal", kLogDensityDiag,
       [] { PushMatrix(Vec({0.5, 2, 3.5})); PushMatrix(Vec(kU)); }, -4.564625655290274},
      {"cross products", kLogDensityCV,
       [] { PushMatrix(Sym(3, kS)); PushMatrix(Sym(3, kUU)); PushReal(4); }, -21.581648620099834},
      {"concentrated", kLogConcDensity,
       [] {
         // The average cross product of the four draws, which maximises the likelihood over S. The
         // trace term is then the constant 3, and the value is -2 (3 log(2 pi) + log|S| + 3) =
         // -17.0775, above the -21.58 of the fixed S in the row before.
         PushMatrix(Sym(3, {2.14 / 4, -1.41 / 4, 6.75 / 4, -0.5 / 4, -2.64 / 4, 6.9 / 4}));
         PushReal(4);
       },
       -17.07749396892671},
      {"t, scale", kLogTDensityStd,
       [] { PushMatrix(Sym(3, kS)); PushMatrix(Vec(kU)); PushReal(5); }, -6.2430196788154193},
      {"t, covariance", kLogTDensity,
       [] { PushMatrix(Sym(3, kS)); PushMatrix(Vec(kU)); PushReal(5); }, -6.3300984390088058},
      {"t, scale, one component", kLogTDensityStd,
       [] { PushMatrix(Sym(1, {2.5})); PushMatrix(Vec({0.7})); PushReal(4); },
       -1.5585679424842043},
      {"GED 0.6", kLogGedDensity,
       [] { PushMatrix(Vec(kU)); PushReal(0.6); PushMatrix(Sym(3, kS)); }, -5.7757810400691003},
      {"GED 1.7", kLogGedDensity,
       [] { PushMatrix(Vec(kU)); PushReal(1.7); PushMatrix(Sym(3, kS)); }, -6.2884903314203608},
      {"GED 1 is the normal", kLogGedDensity,
       [] { PushMatrix(Vec(kU)); PushInteger(1); PushMatrix(Sym(3, kS)); }, -5.9972975716916253},
      {"Dirichlet", kLogDirichlet,
       [] { PushMatrix(Vec({0.2, 0.3, 0.5})); PushMatrix(Vec({1.5, 2, 3.2})); },
       1.7261956825775537},
  };
  for (const Case& c : cases) {
    // The tolerance is relative, and the absolute value is needed because most of the wanted logs
    // are negative. For -5.997 it allows about 6e-12.
    EXPECT_NEAR(Value(c.opcode, c.push), c.want, 1e-12 * std::fabs(c.want)) << c.what;
  }
}

TEST_F(MultivariateDensities, QuadraticFormsAgainstClosedForms) {
  // Each result is P(sum of w z^2 <= x) for independent standard normal z. Two equal weights w
  // make an exponential with mean 2w, so weights 1, 3, 1, 3 give means 2 and 6, and at x = 5 the
  // probability is 1 - (6 exp(-5/6) - 2 exp(-5/2)) / 4 = 0.38915. The rotated matrix has the same
  // eigenvalues and must give the same figure. Weights of both signs make a Laplace variable, for
  // which a negative x is valid.
  const Case cases[] = {
      {"sum of exponentials, x 5", kQFormDPdf,
       [] { PushMatrix(Vec({1, 3, 1, 3})); PushReal(5); }, 0.38914518655133201},
      {"rotated, x 5", kQFormPdf, [] { PushMatrix(Sym(4, kRotated)); PushReal(5); },
       0.38914518655133201},
      {"rotated, x 12", kQFormPdf, [] { PushMatrix(Sym(4, kRotated)); PushReal(12); },
       0.79823645123341413},
      {"Laplace, x -1.5", kQFormDPdf,
       [] { PushMatrix(Vec({1, -1, 1, -1})); PushReal(-1.5); }, 0.23618327637050734},
      {"Laplace, x 3", kQFormDPdf,
       [] { PushMatrix(Rect(1, 4, {1, -1, 1, -1})); PushReal(3); }, 0.88843491992578505},
      {"chi-square(4)", kQFormDPdf, [] { PushMatrix(Vec({1, 1, 1, 1})); PushReal(3.2); },
       0.47506905321389592},
  };
  // The tolerance is absolute here, since the integration error is bounded on the probability
  // itself and not relative to it.
  for (const Case& c : cases) EXPECT_NEAR(Value(c.opcode, c.push), c.want, 1e-6) << c.what;
}

// Orders whose scratch does not fit on the handlers' stack.
TEST_F(MultivariateDensities, LargeOrders) {
  // Builds an identity matrix in the packed form, the lower triangle by rows. For n = 3 the
  // elements written are 1, 0, 1, 0, 0, 1, n (n + 1) / 2 in all.
  auto identity = [](long n) {
    MATRIX* m = Empty(kShapeSymmetric);
    double* d = static_cast<double*>(m->Write(n, n));
    for (long i = 0, k = 0; i < n; i++)
      for (long j = 0; j <= i; j++) d[k++] = i == j ? 1 : 0;
    return m;
  };
  const double normal = Value(kLogDensity, [&] {
    PushMatrix(identity(40));
    MATRIX* z = Empty(kShapeVector);
    double* d = static_cast<double*>(z->Write(40, 1));
    for (int i = 0; i < 40; i++) d[i] = (i + 1 - 20) / 10.0;
    PushMatrix(z);
  });
  EXPECT_NEAR(normal, -63.457541328186913, 1e-12 * 63.5);
  // With an identity matrix of order 24 the form is a chi-square with 24 degrees of freedom.
  const double chi = Value(kQFormPdf, [&] { PushMatrix(identity(24)); PushReal(20); });
  EXPECT_NEAR(chi, 0.30322385369689348, 1e-6);
}

TEST_F(MultivariateDensities, MissingValueCases) {
  // Bad values give a missing result, while bad shapes raise an error. The limits differ by
  // function: the covariance form of the t already fails at 2 degrees of freedom, where the
  // variance is infinite, but the scale form is tested at 0. The Dirichlet point (0.5, 0.6) sums
  // to 1.1 and so lies outside the distribution's support.
  const Case cases[] = {
      {"indefinite", kLogDensity, [] { PushMatrix(Sym(2, kIndefinite)); PushMatrix(Vec({1, 1})); }},
      {"singular", kLogDensity, [] { PushMatrix(Sym(2, kSingular)); PushMatrix(Vec({1, 1})); }},
      {"missing in u", kLogDensity, [] { PushMatrix(Sym(3, kS)); PushMatrix(Vec({1, missing, 0})); }},
      {"missing in S", kLogDensity,
       [] { PushMatrix(Sym(3, {4, missing, 5, 0.6, 1.5, 3})); PushMatrix(Vec(kU)); }},
      {"zero variance", kLogDensityDiag, [] { PushMatrix(Vec({1, 0})); PushMatrix(Vec({1, 1})); }},
      {"indefinite, cross products", kLogDensityCV,
       [] { PushMatrix(Sym(2, kIndefinite)); PushMatrix(Sym(2, {1, 0, 1})); PushReal(3); }},
      {"negative count", kLogDensityCV,
       [] { PushMatrix(Sym(3, kS)); PushMatrix(Sym(3, kUU)); PushReal(-1); }},
      {"singular, concentrated", kLogConcDensity, [] { PushMatrix(Sym(2, kSingular)); PushReal(5); }},
      {"missing count", kLogConcDensity, [] { PushMatrix(Sym(3, kS)); PushReal(missing); }},
      {"t, 2 degrees of freedom", kLogTDensity,
       [] { PushMatrix(Sym(3, kS)); PushMatrix(Vec(kU)); PushReal(2); }},
      {"t, indefinite", kLogTDensity,
       [] { PushMatrix(Sym(2, kIndefinite)); PushMatrix(Vec({1, 1})); PushReal(5); }},
      {"t scale, 0 degrees of freedom", kLogTDensityStd,
       [] { PushMatrix(Sym(3, kS)); PushMatrix(Vec(kU)); PushReal(0); }},
      {"GED, shape 0", kLogGedDensity,
       [] { PushMatrix(Vec(kU)); PushReal(0); PushMatrix(Sym(3, kS)); }},
      {"GED, singular", kLogGedDensity,
       [] { PushMatrix(Vec({1, 1})); PushReal(1.5); PushMatrix(Sym(2, kSingular)); }},
      {"Dirichlet, zero parameter", kLogDirichlet,
       [] { PushMatrix(Vec({0.5, 0.5})); PushMatrix(Vec({0, 2})); }},
      {"Dirichlet, sum not 1", kLogDirichlet,
       [] { PushMatrix(Vec({0.5, 0.6})); PushMatrix(Vec({1, 2})); }},
      {"quadratic form, all weights 0", kQFormDPdf, [] { PushMatrix(Vec({0, 0})); PushReal(1); }},
      {"quadratic form, missing x", kQFormPdf, [] { PushMatrix(Sym(4, kRotated)); PushReal(missing); }},
  };
  // Value also checks that the entry is of real type, so a missing result has to be an ordinary
  // real entry holding the missing value.
  for (const Case& c : cases) EXPECT_TRUE(IsMissing(Value(c.opcode, c.push))) << c.what;
}

TEST_F(MultivariateDensities, ShapeMessages) {
  struct Shape {
    int opcode;
    std::function<void()> push;
    const char* message;
  };
  // The codes tell the faults apart: 602 gives the dimensions of two operands that do not fit, 603
  // those of one operand with the form wanted, and 607 a matrix that is not of symmetric type,
  // even if its elements are symmetric. The order in the text need not be the order of the
  // arguments: the GED case pushes u first but reports the 3 x 3 matrix first.
  const Shape cases[] = {
      {kLogDensity, [] { PushMatrix(Sym(3, kS)); PushMatrix(Vec({1, 2})); },
       "602 3 3 2 1 %LOGDENSITY"},
      {kLogDensity, [] { PushMatrix(Sym(3, kS)); PushMatrix(Rect(2, 2, {1, 2, 3, 4})); },
       "603 2 2 %LOGDENSITY Nx1 or 1xN"},
      {kLogDensity, [] { PushMatrix(Rect(2, 2, {1, 0, 0, 1})); PushMatrix(Vec({1, 2})); },
       "607 %LOGDENSITY SYMMETRIC"},
      {kLogDensityDiag, [] { PushMatrix(Vec({1, 2, 3})); PushMatrix(Vec({1, 2})); },
       "602 3 1 2 1 %LOGDENSITYDIAG"},
      {kLogDensityCV, [] { PushMatrix(Sym(3, kS)); PushMatrix(Sym(1, {1})); PushReal(1); },
       "602 3 3 1 1 %LOGDENSITYCV"},
      {kLogConcDensity, [] { PushMatrix(Rect(2, 3, {1, 2, 3, 4, 5, 6})); PushReal(1); },
       "607 %LOGCONCDENSITYCV SYMMETRIC"},
      {kLogGedDensity, [] { PushMatrix(Vec({1, 2})); PushReal(1); PushMatrix(Sym(3, kS)); },
       "602 3 3 2 1 %LOGGEDDENSITY"},
      {kLogTDensity, [] { PushMatrix(Sym(3, kS)); PushMatrix(Vec({1})); PushReal(5); },
       "602 3 3 1 1 %LOGTDENSITY"},
      {kLogDirichlet, [] { PushMatrix(Vec({0.5, 0.5})); PushMatrix(Vec({1, 1, 1})); },
       "602 2 1 3 1 %LOGDIRICHLET"},
      {kQFormDPdf, [] { PushMatrix(Rect(2, 2, {1, 2, 3, 4})); PushReal(1); },
       "603 2 2 %QFORMDPDF Nx1 or 1xN"},
      {kQFormPdf, [] { PushMatrix(Vec({1, 2})); PushReal(1); }, "607 %QFORMPDF SYMMETRIC"},
      {kLogDensity, [] {
         // The entry is filled in by hand because it must claim to be a symmetric matrix while
         // pointing to none, which PushMatrix on a real matrix cannot produce.
         EVALSTACKTYPE* e = Push();
         e->type = kTypeSymmetricReal;
         e->address = nullptr;
         PushMatrix(Vec({1}));
       }, "615"},
  };
  // The whole text is compared, so a change to the wording, the spacing or the order of the
  // dimensions fails here.
  for (const Shape& c : cases) EXPECT_EQ(Message(c.opcode, c.push), c.message) << c.message;
}

// The kernels factor and invert in place: a variable passed in must come out unchanged.
TEST_F(MultivariateDensities, OperandsUnchanged) {
  // Temporary operands are tested as well as permanent ones, so a handler may not take a
  // temporary's storage as its work space.
  for (MEMTYPE type : {kPermanent, kTemporary}) {
    MATRIX* s = Sym(3, kS, type);
    MATRIX* u = Vec(kU, type);
    for (int opcode : {kLogDensity, kLogTDensity, kLogTDensityStd}) {
      Value(opcode, [&] {
        PushMatrix(s);
        PushMatrix(u);
        // Only the t densities take a third operand, the degrees of freedom. Pushing it for the
        // normal would raise the argument count to 3.
        if (opcode != kLogDensity) PushReal(5);
      });
    }
    Value(kLogGedDensity, [&] { PushMatrix(u); PushReal(1.5); PushMatrix(s); });
    Value(kLogConcDensity, [&] { PushMatrix(s); PushReal(4); });
    Value(kQFormPdf, [&] { PushMatrix(s); PushReal(4); });
    // The comparison is exact and comes after all the calls. A kernel that factored S in place and
    // multiplied it back would still fail on the rounding.
    EXPECT_EQ(Values(s), std::vector<double>(kS));
    EXPECT_EQ(Values(u), std::vector<double>(kU));
  }
}

// Operands dimensioned with no elements: the density of no components is 1. One never
// dimensioned is an error, not an empty operand.
TEST_F(MultivariateDensities, EmptyOperands) {
  auto none = [](ETYPECODE shape) {
    MATRIX* m = Empty(shape);
    // Write gives the matrix its dimensions, 0 x 1 for a vector and 0 x 0 for a symmetric matrix.
    // This call is what separates an empty operand from one never dimensioned.
    m->Write(0, shape == kShapeVector ? 1 : 0);
    return m;
  };
  // The log of a density of 1 is 0, and the equality is exact because no term is added to it.
  EXPECT_EQ(Value(kLogDensity, [&] { PushMatrix(none(kShapeSymmetric)); PushMatrix(none(kShapeVector)); }), 0.0);
  EXPECT_EQ(Value(kLogTDensity, [&] {
              PushMatrix(none(kShapeSymmetric));
              PushMatrix(none(kShapeVector));
              PushReal(5);
            }),
            0.0);
  // With no weights there is no distribution to integrate, so the result is missing, as it is when
  // all weights are 0.
  EXPECT_TRUE(IsMissing(Value(kQFormDPdf, [&] { PushMatrix(none(kShapeVector)); PushReal(1); })));
  // Only the code 601 is compared, so the rest of the message may change.
  EXPECT_EQ(Message(kLogDensity, [] { PushMatrix(Empty(kShapeSymmetric)); PushMatrix(Vec({1})); }).substr(0, 3), "601");
}

// Compiled blocks as the parser would write them: the variables pushed, then the opcode.
TEST_F(MultivariateDensities, ThroughTheEvaluator) {
  MATRIX* s = Sym(3, kS, kPermanent);
  MATRIX* u = Vec(kU, kPermanent);
  test::RpnBuilder normal;
  // The operands go in before the opcode, in the order the handler expects them: S first, then u.
  normal.Global(s, kTypeSymmetricReal).Global(u, kTypeVectorReal).Op(kLogDensity);
  EXPECT_EQ(evaluateRPN(normal.Finish()), kTypeReal);
  // The result is read from the bottom of the evaluation stack. The tolerance 6e-12 is about 1e-12
  // of the value, as in the direct calls.
  EXPECT_NEAR(evalState.eStack->real, -5.9972975716916253, 6e-12);
  test::RpnBuilder t;
  t.Global(s, kTypeSymmetricReal).Global(u, kTypeVectorReal).Real(5).Op(kLogTDensity);
  EXPECT_EQ(evaluateRPN(t.Finish()), kTypeReal);
  EXPECT_NEAR(evalState.eStack->real, -6.3300984390088058, 6e-12);
  // Both blocks refer to the same global matrix, so it must hold its first values after two
  // evaluations.
  EXPECT_EQ(Values(s), std::vector<double>(kS));
}

TEST_F(MultivariateDensities, ThroughTheParser) {
  EVALSTACKTYPE result{};
  // The returned text is empty when the expression could be evaluated and otherwise names what it
  // needs, in which case the test is skipped and not failed.
  const std::string missingPiece =
      test::Evaluate(kTypeReal, "%LOGDENSITY(%IDENTITY(2),%UNITV(2,1))", &result);
  if (!missingPiece.empty()) GTEST_SKIP() << "needs " << missingPiece;
  EXPECT_NEAR(RealArgument(result), -2.3378770664093453, 1e-12);
}

}  // namespace
}  // namespace zota
