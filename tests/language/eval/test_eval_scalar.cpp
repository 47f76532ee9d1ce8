// Scalar operators run by the evaluator: REAL arithmetic and the missing-value tables of
// comparisons and logic, INTEGER truncation, power and division by zero, COMPLEX
// arithmetic and power, STRING concatenation and comparison.
#include <cmath>
#include <cstring>
#include <string>

#include "eval_test_support.h"
#include "language/workspace/string_object.h"

namespace zota::test {
namespace {

using EvalScalarTest = EvalTest;

const double NA = missing;

double BinaryReal(int op, double a, double b) {
  // The left operand is pushed first, which matters for subtraction, division, power and the
  // ordered comparisons.
  RpnBuilder block;
  block.Real(a).Real(b).Op(op);
  return EvalTest::RunReal(block);
}

TEST_F(EvalScalarTest, RealOperatorsFollowTheMissingValueTables) {
  struct Case {
    int op;
    double a, b, want;
  };
  // Missing wins in arithmetic even where the other operand would seem to settle the result: NA *
  // 0, NA ** 0 and 1 ** NA are all missing. Division by zero and a fractional power of a negative
  // number also give missing, not an infinity or an error. Logic treats any nonzero number as
  // true, so 1 .AND. 2 is 1. Only .AND. lets a known 0 decide against a missing operand; 578 with
  // NA and 1 stays missing.
  const Case cases[] = {
      {468, 1.5, 2.25, 3.75}, {468, NA, 1, NA},     {483, 1, NA, NA},    {494, 3, -2, -6},
      {494, NA, 0, NA},       {507, 1, 4, 0.25},    {507, 1, 0, NA},     {507, 0, 0, NA},
      {552, 2, 10, 1024},     {552, NA, 0, NA},     {552, 1, NA, NA},    {552, -8, 1.0 / 3, NA},
      // ==: both missing 1, one missing 0
      {547, NA, NA, 1},       {547, NA, 1, 0},      {547, 2, 2, 1},
      // <>: both missing 0, one missing 1
      {563, NA, NA, 0},       {563, 1, NA, 1},      {563, 1, 2, 1},
      // >= and <=: both missing 1, one missing missing
      {556, NA, NA, 1},       {556, NA, 1, NA},     {556, 2, 1, 1},      {567, NA, NA, 1},
      {567, 3, NA, NA},       {567, 3, 3, 1},
      // > and <: any missing gives missing
      {560, NA, NA, NA},      {560, 2, 1, 1},       {571, NA, 1, NA},    {571, 2, 1, 0},
      // .AND.: one missing gives 0 when the other is 0
      {574, NA, NA, NA},      {574, NA, 0, 0},      {574, 0, NA, 0},     {574, NA, 2, NA},
      {574, 1, 2, 1},         {574, 1, 0, 0},
      {578, NA, 1, NA},       {578, 0, 3, 1},       {578, 0, 0, 0},
      {580, 1, NA, NA},       {580, 1, 0, 1},       {580, 1, 1, 0},
  };
  for (const Case& c : cases) {
    const double got = BinaryReal(c.op, c.a, c.b);
    // The wanted value may itself be missing, so the comparison goes through SameReal; the
    // streamed text identifies the failing row.
    EXPECT_TRUE(SameReal(got, c.want)) << c.op << " " << c.a << " " << c.b << " -> " << got;
  }
}

TEST_F(EvalScalarTest, RealUnaryOperators) {
  RpnBuilder neg;
  neg.Real(2.5).Op(543);
  EXPECT_EQ(RunReal(neg), -2.5);
  RpnBuilder negNA;
  negNA.Real(NA).Op(543);
  EXPECT_TRUE(IsMissing(RunReal(negNA)));
  // Each pair is the input and the wanted result: 0 gives 1, any other number such as 3 gives 0,
  // and missing stays missing.
  const double nots[][2] = {{0, 1}, {3, 0}, {NA, NA}};
  for (const auto& c : nots) {
    RpnBuilder block;
    block.Real(c[0]).Op(576);
    EXPECT_TRUE(SameReal(RunReal(block), c[1])) << c[0];
  }
}

TEST_F(EvalScalarTest, IntegerArithmeticTruncates) {
  struct Case {
    int op;
    int64_t a, b, want;
  };
  // Division cuts toward zero, so -7 / 2 is -3 and not -4, and 2 ** -1 drops its 0.5 to 0. The
  // last three rows touch the limits without crossing them: the largest plus the smallest INTEGER
  // is -1, and -2 ** 63 is exactly INT64_MIN, so a power check must not reject it.
  const Case cases[] = {
      {467, 2, 3, 5},     {482, 2, 3, -1},     {493, -4, 3, -12},   {506, 7, 2, 3},
      {506, -7, 2, -3},   {551, 2, -1, 0},     {551, 2, 10, 1024},  {551, -3, 3, -27},
      {551, 10, 2, 100},  {546, 3, 3, 1},      {562, 3, 3, 0},      {555, 2, 3, 0},
      {566, 2, 3, 1},     {559, 3, 2, 1},      {570, 3, 2, 0},      {573, 1, 0, 0},
      {577, 1, 0, 1},     {579, 1, 1, 0},      {467, INT64_MAX, INT64_MIN, -1},
      {493, INT64_MIN, 1, INT64_MIN},          {551, -2, 63, INT64_MIN},
  };
  for (const Case& c : cases) {
    RpnBuilder block;
    block.Integer(c.a).Integer(c.b).Op(c.op);
    EXPECT_EQ(RunInteger(block), c.want) << c.op << " " << c.a << " " << c.b;
  }
  RpnBuilder negate;
  negate.Integer(5).Op(542);
  EXPECT_EQ(RunInteger(negate), -5);
  RpnBuilder notOp;
  notOp.Integer(0).Op(575);
  EXPECT_EQ(RunInteger(notOp), 1);
}

// Every operator whose result leaves the 64 bits says so, none wraps or saturates.
TEST_F(EvalScalarTest, IntegerOverflowIsAnError) {
  struct Case {
    int op;
    int64_t a, b;
  };
  // Each row leaves the range at a different point. INT64_MIN / -1 would be 2 ** 63, one above the
  // maximum, and so would the power 2 ** 63 itself. -3 ** 40 is positive, about 1.2e19, against a
  // limit of about 9.2e18.
  const Case cases[] = {{467, INT64_MAX, 1}, {482, INT64_MIN, 1}, {493, INT64_MAX, 2},
                        {506, INT64_MIN, -1}, {551, 2, 63}, {551, -3, 40}};
  for (const Case& c : cases) {
    const Raised raised = MessageOf([&] {
      RpnBuilder block;
      block.Integer(c.a).Integer(c.b).Op(c.op);
      Run(block);
    });
    EXPECT_EQ(raised.number, 1517) << c.op << " " << c.a << " " << c.b;
  }
  const Raised negated = MessageOf([&] {
    RpnBuilder block;
    // INT64_MIN has no positive counterpart in 64 bits, so negating it must raise the same error
    // as the binary operators.
    block.Integer(INT64_MIN).Op(542);
    Run(block);
  });
  EXPECT_EQ(negated.number, 1517);
}

TEST_F(EvalScalarTest, IntegerDivisionByZeroWarnsAndGivesZero) {
  // Declared outside the lambda because both the message and the result are checked: this one is a
  // warning, so the run still returns a value.
  EVALSTACKTYPE r{};
  const Raised raised = MessageOf([&] {
    RpnBuilder block;
    block.Integer(7).Integer(0).Op(506).Integer(1).Op(467);
    r = Run(block);
  });
  EXPECT_EQ(raised.number, 1511);
  EXPECT_NE(raised.text.find("W1511"), std::string::npos);
  EXPECT_EQ(r.type, 1);
  EXPECT_EQ(r.integer, 1);  // 0 + 1: the run went on
}

TEST_F(EvalScalarTest, IntegerPowerConsumesAFollowingConversion) {
  RpnBuilder block;
  // The power looks at the cell after it: when that is the conversion to REAL, it takes the
  // conversion over and keeps the fraction. The sum is then 0.5 + 1; truncating first would give 0
  // + 1.
  block.Integer(2).Integer(-1).Op(551).Op(kCvIntegerToReal).Real(1).Op(468);
  EXPECT_EQ(RunReal(block), 1.5);  // the REAL power 0.5, not the truncated 0
}

TEST_F(EvalScalarTest, ComplexArithmeticAndPrincipalPower) {
  COMPLEX x{1, 2}, y{3, -1}, z{-1, 0}, i{0, 1}, na{NA, 0};
  struct Case {
    int op;
    COMPLEX* a;
    COMPLEX* b;
    COMPLEX want;
  };
  // Worked by hand, (1+2i)(3-i) = 3 - i + 6i + 2 = 5 + 5i, and (1+2i)/i = 2 - i. The power row
  // uses the principal logarithm: log(-1) is i * pi, so (-1) ** i is exp(-pi). In the last row
  // only the real part of one operand is missing, yet both parts of the sum must be.
  const Case cases[] = {
      {469, &x, &y, {4, 1}},
      {484, &x, &y, {-2, 3}},
      {497, &x, &y, {5, 5}},
      {508, &x, &i, {2, -1}},
      {553, &z, &i, {std::exp(-M_PI), 0}},
      {469, &na, &y, {NA, NA}},
  };
  for (const Case& c : cases) {
    RpnBuilder block;
    block.Global(c.a, 3).Op(kFetchComplex).Global(c.b, 3).Op(kFetchComplex).Op(c.op);
    const EVALSTACKTYPE r = Run(block);
    ASSERT_EQ(r.type, 3);
    // The small tolerance allows for rounding, notably in the power, while SameReal covers the
    // parts that are missing, for which a difference is no use.
    EXPECT_TRUE(SameReal(r.complex.re, c.want.re) || std::fabs(r.complex.re - c.want.re) < 1e-15)
        << c.op;
    EXPECT_TRUE(SameReal(r.complex.im, c.want.im) || std::fabs(r.complex.im - c.want.im) < 1e-15)
        << c.op;
  }
  RpnBuilder eq;
  eq.Global(&x, 3).Op(kFetchComplex).Global(&x, 3).Op(kFetchComplex).Op(548);
  // Comparing two COMPLEX values gives an INTEGER, not a COMPLEX.
  EXPECT_EQ(RunInteger(eq), 1);
  RpnBuilder mixed;
  // 495 takes a REAL on the left and a COMPLEX on the right without a conversion cell: 2 * (1+2i)
  // has the imaginary part 4.
  mixed.Real(2).Global(&x, 3).Op(kFetchComplex).Op(495);
  EXPECT_EQ(Run(mixed).complex.im, 4.0);
}

TEST_F(EvalScalarTest, StringConcatenationIsCutAt255) {
  const std::string a(200, 'a'), b(100, 'b');
  RpnBuilder block;
  block.String(a.c_str()).String(b.c_str()).Op(471);
  const EVALSTACKTYPE r = Run(block);
  ASSERT_EQ(r.type, 5);
  const std::string got(static_cast<const char*>(r.address));
  EXPECT_EQ(got.size(), 255u);
  // All 200 characters of the left text survive and the right one is cut: 255 - 200 leaves room
  // for 55 of its 100.
  EXPECT_EQ(got, a + std::string(55, 'b'));

  RpnBuilder withNumber;
  // 470 joins a STRING with an INTEGER directly and formats the number itself, with its sign and
  // no padding.
  withNumber.String("x").Integer(-12).Op(470);
  EXPECT_STREQ(static_cast<const char*>(Run(withNumber).address), "x-12");
}

TEST_F(EvalScalarTest, StringComparisonsAreCaseSensitive) {
  struct Case {
    const char* a;
    const char* b;
    int op;
    int64_t want;
  };
  // Order goes by character code, so "B" (66) comes before "a" (97), and a text that is a prefix
  // of another is the smaller one. The last row pins down bytes above 127: 0xC3 sorts below "z",
  // as it does when bytes are compared as signed values. An unsigned comparison such as strcmp
  // would give 0 there.
  const Case cases[] = {
      {"abc", "ABC", 549, 0}, {"abc", "abc", 549, 1}, {"abc", "ABC", 565, 1},
      {"B", "a", 572, 1},     {"ab", "abc", 572, 1},  {"abc", "ab", 561, 1},
      {"a", "a", 557, 1},     {"a", "b", 568, 1},     {"\xC3\xA9", "z", 572, 1},
  };
  for (const Case& c : cases) {
    RpnBuilder block;
    block.String(c.a).String(c.b).Op(c.op);
    EXPECT_EQ(RunInteger(block), c.want) << c.a << " " << c.op << " " << c.b;
  }
}

}  // namespace
}  // namespace zota::test
