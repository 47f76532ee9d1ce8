// Tests of the forward-mode derivative evaluator: every derivative rule against central
// finite differences of the ordinary evaluator's value, and the run machinery (parameter
// seeding by address, element addresses, stores, stack limits, unsupported opcodes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "eval_test_support.h"
#include "language/eval/derivatives.h"
#include "language/workspace/matrix.h"
#include "language/frontend/source_stack.h"

namespace zota::test {
namespace {

class DerivTest : public EvalTest {
 protected:
  // Runs the block with the parameters; the value and the gradient.
  struct Out {
    ETYPECODE type = 0;
    double value = 0;
    std::vector<double> gradient;
  };
  static Out Derive(RpnBuilder& block, std::vector<double*> parms) {
    DerivativeRows(int64_t(parms.size()));
    Out out;
    out.type = evaluateDerivatives(block.Finish(), parms.data(), int64_t(parms.size()));
    out.value = evalState.eStack->real;
    const double* gradient = dStack;
    out.gradient.assign(gradient, gradient + parms.size());
    return out;
  }
  template <typename Action>
  static int MessageNumber(Action action) {
    testing::MessageFile file("133.E133\n306.%s\n613.E613\n615.E615\n910.E910\n1511.W1511\n");
    testing::CaptureOutput capture;
    ErrorCode = 0;
    try {
      action();
    } catch (int) {
    }
    return int(ErrorCode);
  }
};

// One function or operator at one point: REAL operands are variables; those flagged are
// parameters. An operand with isInteger is pushed as an INTEGER constant.
struct RuleCase {
  const char* name;
  int opcode;
  int n;
  double x[3];
  unsigned parms;      // bit i: operand i is a parameter
  unsigned integers;   // bit i: operand i is an INTEGER constant
  double step;         // relative step of the differences
  double tolerance;    // relative, with the same absolute floor
};

const RuleCase kRules[] = {
    {"+", 468, 2, {2, 3}, 3, 0, 1e-5, 1e-8},
    {"-", 483, 2, {2, 3}, 3, 0, 1e-5, 1e-8},
    {"*", 494, 2, {2, -3}, 3, 0, 1e-5, 1e-8},
    {"/", 507, 2, {1.5, -2.5}, 3, 0, 1e-5, 1e-8},
    {"**", 552, 2, {1.7, 2.3}, 3, 0, 1e-5, 1e-8},
    {"** negative base", 552, 2, {-2, 3}, 1, 0, 1e-5, 1e-8},
    {"unary -", 543, 1, {1.3}, 1, 0, 1e-5, 1e-8},
    {"SIN", 38, 1, {0.7}, 1, 0, 1e-5, 1e-8},
    {"COS", 40, 1, {0.7}, 1, 0, 1e-5, 1e-8},
    {"TAN", 42, 1, {0.7}, 1, 0, 1e-5, 1e-8},
    {"LOG", 43, 1, {2.5}, 1, 0, 1e-5, 1e-8},
    {"EXP", 44, 1, {0.3}, 1, 0, 1e-5, 1e-8},
    {"ABS negative", 45, 1, {-1.2}, 1, 0, 1e-5, 1e-8},
    {"ABS positive", 45, 1, {1.2}, 1, 0, 1e-5, 1e-8},
    {"SQRT", 46, 1, {2}, 1, 0, 1e-5, 1e-8},
    {"%COT", 49, 1, {0.7}, 1, 0, 1e-5, 1e-8},
    {"%SEC", 50, 1, {0.7}, 1, 0, 1e-5, 1e-8},
    {"%CSC", 51, 1, {0.7}, 1, 0, 1e-5, 1e-8},
    {"%ACOS", 52, 1, {0.3}, 1, 0, 1e-5, 1e-8},
    {"%ASIN", 53, 1, {0.3}, 1, 0, 1e-5, 1e-8},
    {"%ATAN", 54, 1, {1.5}, 1, 0, 1e-5, 1e-8},
    {"%COSH", 55, 1, {0.4}, 1, 0, 1e-5, 1e-8},
    {"%SINH", 56, 1, {0.4}, 1, 0, 1e-5, 1e-8},
    {"%TANH", 57, 1, {0.4}, 1, 0, 1e-5, 1e-8},
    {"%DENSITY", 110, 1, {0.8}, 1, 0, 1e-5, 1e-8},
    {"%CDF", 117, 1, {-0.6}, 1, 0, 1e-5, 1e-8},
    {"%ZTEST positive", 119, 1, {1.5}, 1, 0, 1e-5, 1e-7},
    {"%ZTEST negative", 119, 1, {-1.5}, 1, 0, 1e-5, 1e-7},
    {"%INVNORMAL", 146, 1, {0.3}, 1, 0, 1e-5, 1e-7},
    {"%MILLS", 150, 1, {-1}, 1, 0, 1e-5, 1e-7},
    {"%MILLS far tail", 150, 1, {-12}, 1, 0, 1e-5, 1e-6},
    {"%DMILLS", 151, 1, {0.5}, 1, 0, 1e-5, 1e-7},
    {"%GAMMA", 152, 1, {2.5}, 1, 0, 1e-5, 1e-7},
    {"%GAMMA negative", 152, 1, {-1.5}, 1, 0, 1e-5, 1e-7},
    {"%LNGAMMA", 153, 1, {3.2}, 1, 0, 1e-5, 1e-7},
    {"%DIGAMMA", 154, 1, {2.2}, 1, 0, 1e-5, 1e-7},
    {"%FACTORIAL", 194, 1, {3.5}, 1, 0, 1e-5, 1e-7},
    {"%BOXCOX", 109, 2, {2, 0.5}, 3, 0, 1e-5, 1e-7},
    {"%BOXCOX lambda 0", 109, 2, {2, 0}, 3, 0, 1e-5, 1e-6},
    {"%BOXCOX lambda 1", 109, 2, {2, 1}, 3, 0, 1e-5, 1e-7},
    {"%LOGDENSITY", 112, 2, {2, 0.7}, 3, 0, 1e-5, 1e-7},
    {"%LOGDENSITY at 0", 112, 2, {2, 0}, 3, 0, 1e-5, 1e-7},
    {"%LOGCDF", 118, 2, {1.5, -0.4}, 3, 0, 1e-5, 1e-7},
    {"%LOGCDF at 0", 118, 2, {1.5, 0}, 3, 0, 1e-5, 1e-7},
    {"%TDENSITY", 122, 2, {0.8, 5}, 3, 0, 1e-5, 1e-7},
    {"%LOGTDENSITY", 125, 3, {2, 0.7, 6}, 7, 0, 1e-5, 1e-7},
    {"%TTEST positive", 128, 2, {1.2, 7}, 1, 0, 1e-5, 1e-6},
    {"%TTEST negative", 128, 2, {-1.2, 7}, 1, 0, 1e-5, 1e-6},
    {"%INVTTEST", 129, 2, {0.2, 6}, 1, 0, 1e-3, 1e-5},
    {"%CHISQR", 133, 2, {3, 4}, 1, 0, 1e-5, 1e-6},
    {"%CHISQRDENSITY", 135, 2, {3, 5}, 3, 0, 1e-5, 1e-7},
    {"%INVCHISQR", 137, 2, {0.3, 4}, 1, 0, 1e-3, 1e-5},
    {"%POISSON", 140, 2, {2.5, 3}, 1, 2, 1e-5, 1e-6},
    {"%GAMMAINC", 156, 2, {1.5, 2}, 1, 0, 1e-5, 1e-6},
    {"%LNBETA", 159, 2, {2, 3.5}, 3, 0, 1e-5, 1e-7},
    {"%ANNUITY", 107, 3, {1000, 0.05, 10}, 7, 0, 1e-5, 1e-7},
    {"%PAYMENT", 108, 3, {1000, 0.05, 10}, 7, 0, 1e-5, 1e-7},
    {"%BETAINC", 160, 3, {0.3, 2, 3}, 1, 0, 1e-5, 1e-6},
    {"%NEGBIN", 164, 3, {3, 2.5, 0.4}, 7, 0, 1e-5, 1e-6},
    {"%LOGNEGBIN", 165, 3, {3, 2.5, 0.4}, 7, 0, 1e-5, 1e-6},
};

// The block op(x1, ..., xn) over the variables.
void BuildRule(RpnBuilder& b, const RuleCase& c, double* vars) {
  for (int i = 0; i < c.n; ++i) {
    if ((c.integers & (1u << i)) != 0) {
      b.Integer(int64_t(c.x[i]));
    } else {
      b.RealVariable(&vars[i]);
    }
  }
  b.Op(c.opcode);
}

TEST_F(DerivTest, EveryRuleAgreesWithCentralDifferences) {
  for (const RuleCase& c : kRules) {
    SCOPED_TRACE(c.name);
    double vars[3] = {c.x[0], c.x[1], c.x[2]};
    RpnBuilder block;
    BuildRule(block, c, vars);
    std::vector<double*> parms;
    for (int i = 0; i < c.n; ++i)
      if ((c.parms & (1u << i)) != 0) parms.push_back(&vars[i]);
    Out out;
    ASSERT_EQ(MessageNumber([&] { out = Derive(block, parms); }), 0);
    ASSERT_EQ(out.type, kTypeReal);
    EXPECT_DOUBLE_EQ(out.value, RunReal(block));  // the ordinary evaluator's value
    for (size_t k = 0; k < parms.size(); ++k) {
      double* p = parms[k];
      const double x = *p, h = c.step * std::fmax(1.0, std::fabs(x));
      *p = x + h;
      const double up = RunReal(block);
      *p = x - h;
      const double down = RunReal(block);
      *p = x;
      const double difference = (up - down) / (2 * h);
      EXPECT_NEAR(out.gradient[k], difference, c.tolerance * std::fmax(1.0, std::fabs(difference)))
          << "parameter " << k;
    }
  }
}

TEST_F(DerivTest, SeedingByAddress) {
  double a = 2, b = 5, other = 7;
  RpnBuilder block;  // a * b + other
  block.RealVariable(&a).RealVariable(&b).Op(494).RealVariable(&other).Op(468);
  Out out = Derive(block, {&a, &b});
  EXPECT_EQ(out.value, 17);
  EXPECT_EQ(out.gradient, (std::vector<double>{5, 2}));
  // The same address listed twice gets both elements.
  RpnBuilder one;
  one.RealVariable(&a);
  out = Derive(one, {&a, &a, &b});
  EXPECT_EQ(out.gradient, (std::vector<double>{1, 1, 0}));
  // A constant expression: zero gradient; no parameters at all: value only.
  RpnBuilder constant;
  constant.Real(3).Real(4).Op(494);
  out = Derive(constant, {&a});
  EXPECT_EQ(out.value, 12);
  EXPECT_EQ(out.gradient, (std::vector<double>{0}));
  out = Derive(constant, {});
  EXPECT_EQ(out.value, 12);
  // A block with its own temporary level gives it back.
  const int level = EMemoryManager::CurrentLevel();
  RpnBuilder own;
  own.RealVariable(&a).Op(44).Mode(kRpnModeTempLevel);
  out = Derive(own, {&a});
  EXPECT_DOUBLE_EQ(out.gradient[0], std::exp(2.0));
  EXPECT_EQ(EMemoryManager::CurrentLevel(), level);
  EXPECT_EQ(EvalCurrentStack().depth, -1);
  EXPECT_EQ(deriveStack.depth, -1);
}

TEST_F(DerivTest, LocalValuesCarryZeroRowsNotStaleOnes) {
  double a = 3;
  RpnBuilder first;  // leaves row 1 holding a's unit row
  first.RealVariable(&a).RealVariable(&a).Op(468);
  Derive(first, {&a});
  int64_t data[3] = {0, 0, kTypeReal};
  const double local = 2.5;
  std::memcpy(&data[1], &local, sizeof local);
  int64_t* saved = ExecuteData;
  ExecuteData = data;
  RpnBuilder block;  // a + local, the local in the second entry
  block.RealVariable(&a).Slot(0, kTypeReal).Op(468);
  const Out out = Derive(block, {&a});
  ExecuteData = saved;
  EXPECT_EQ(out.value, 5.5);
  EXPECT_EQ(out.gradient, (std::vector<double>{1}));
}

TEST_F(DerivTest, ElementsOfArraysAndOutOfRangeSubscripts) {
  MATRIX* v = MATRIX::Create(kTemporary);
  v->Initialize(kShapeVector, kTypeReal);
  double* data = static_cast<double*>(v->Write(3, 1));
  data[0] = 1.5, data[1] = 2.5, data[2] = 4;
  RpnBuilder block;  // v(2) * v(3)
  block.Global(v, 0).Integer(2).Op(kFetchVector).Op(kFetchReal);
  block.Global(v, 0).Integer(3).Op(kFetchVector).Op(kFetchReal).Op(494);
  Out out = Derive(block, {&data[1], &data[2]});
  EXPECT_EQ(out.value, 10);
  EXPECT_EQ(out.gradient, (std::vector<double>{4, 2.5}));
  RpnBuilder past;  // v(4): missing with a zero row, not an error
  past.Global(v, 0).Integer(4).Op(kFetchVector).Op(kFetchReal);
  out = Derive(past, {&data[0]});
  EXPECT_TRUE(IsMissing(out.value));
  EXPECT_EQ(out.gradient, (std::vector<double>{0}));
}

TEST_F(DerivTest, SeriesEntriesBothWays) {
  SERIES* s = SeriesWith("Y", 1, {3, 5, 8});
  double* data = reinterpret_cast<double*>(s->Data());
  evaltime = 2;
  RpnBuilder lagged;  // Y{1} at entry 2
  lagged.SeriesAt(s, 1);
  Out out = Derive(lagged, {&data[1], &data[2]});
  EXPECT_EQ(out.value, 3);
  EXPECT_EQ(out.gradient, (std::vector<double>{1, 0}));
  RpnBuilder numbered;  // %SERIESENTRY(number, 3)
  numbered.Integer(s->number).Integer(3).Op(399);
  out = Derive(numbered, {&data[3]});
  EXPECT_EQ(out.value, 8);
  EXPECT_EQ(out.gradient, (std::vector<double>{1}));
}

TEST_F(DerivTest, StoresAndSeparatorsKeepTheLastStatementsGradient) {
  double a = 3, target = 0;
  RpnBuilder block;  // target = a * a, then (separator) target * 2 + a
  block.Global(&target, 2).RealVariable(&a).RealVariable(&a).Op(494).Op(518).Op(kOpDiscard);
  block.Op(kOpListSeparator);
  block.Global(&target, 2).Op(kFetchReal).Real(2).Op(494).RealVariable(&a).Op(468);
  const Out out = Derive(block, {&a});
  EXPECT_EQ(target, 9);
  EXPECT_EQ(out.value, 21);
  // target is a stored value, not a parameter: only the direct a term remains.
  EXPECT_EQ(out.gradient, (std::vector<double>{1}));
  RpnBuilder stored;  // the store's own result carries the value's row
  stored.Global(&target, 2).RealVariable(&a).Real(5).Op(494).Op(518);
  EXPECT_EQ(Derive(stored, {&a}).gradient, (std::vector<double>{5}));
}

TEST_F(DerivTest, IntegerOperatorsAndComparisons) {
  RpnBuilder idiv;  // %IDIV(7, 0) warns and gives 0
  idiv.Integer(7).Integer(0).Op(61);
  EXPECT_EQ(MessageNumber([&] { Derive(idiv, {}); }), 1511);
  EXPECT_EQ(evalState.eStack->integer, 0);
  RpnBuilder power;  // 2^-1 as REAL through the conversion cell
  power.Integer(2).Integer(-1).Op(551).Op(kCvIntegerToReal);
  double a = 1;
  Out out = Derive(power, {&a});
  EXPECT_EQ(out.type, kTypeReal);
  EXPECT_EQ(out.value, 0.5);
  RpnBuilder both;  // two missing values compare equal, with a zero row
  both.RealVariable(&a).Real(missing).Op(468).Real(missing).Op(547);
  out = Derive(both, {&a});
  EXPECT_EQ(out.value, 1);
  EXPECT_EQ(out.gradient, (std::vector<double>{0}));
}

TEST_F(DerivTest, MaxAndMinGiveZeroRows) {
  double a = 2, b = 1;
  RpnBuilder block;
  block.RealVariable(&a).RealVariable(&b).Op(99);
  const Out out = Derive(block, {&a, &b});
  EXPECT_EQ(out.value, 2);
  EXPECT_EQ(out.gradient, (std::vector<double>{0, 0}));
}

TEST_F(DerivTest, ErrorsOfTheRun) {
  double a = 1, nu = 5;
  RpnBuilder user;  // a user FUNCTION call
  user.RealVariable(&a).Op(kOpUserCall, 1);
  EXPECT_EQ(MessageNumber([&] { Derive(user, {&a}); }), 910);
  RpnBuilder complex;  // a COMPLEX operator
  complex.RealVariable(&a).RealVariable(&a).Op(469);
  EXPECT_EQ(MessageNumber([&] { Derive(complex, {&a}); }), 910);
  RpnBuilder trigamma;  // a function without a rule
  trigamma.RealVariable(&a).Op(155);
  EXPECT_EQ(MessageNumber([&] { Derive(trigamma, {&a}); }), 910);
  // Degrees of freedom that depend on a parameter: their partial is not computed.
  RpnBuilder ttest;
  ttest.RealVariable(&a).RealVariable(&nu).Op(128);
  EXPECT_EQ(MessageNumber([&] { Derive(ttest, {&nu}); }), 910);
  EXPECT_EQ(MessageNumber([&] { Derive(ttest, {&a}); }), 0);
  RpnBuilder noncentral;  // no partial of the noncentral chi-square is computed at all
  double x = 3, lambda = 1;
  noncentral.RealVariable(&x).Integer(4).RealVariable(&lambda).Op(134);
  EXPECT_EQ(MessageNumber([&] { Derive(noncentral, {&x}); }), 910);
  EXPECT_EQ(Derive(noncentral, {&a}).value, RunReal(noncentral));
  RpnBuilder store;  // a store to a null address
  store.Global(nullptr, 2).Real(1).Op(518);
  EXPECT_EQ(MessageNumber([&] { Derive(store, {&a}); }), 613);
  RpnBuilder deep;  // the 201st entry
  for (int i = 0; i < kEvalStackEntries + 1; ++i) deep.Real(1);
  EXPECT_EQ(MessageNumber([&] { Derive(deep, {&a}); }), 133);
  EXPECT_EQ(EvalCurrentStack().depth, -1);
  EXPECT_EQ(deriveStack.depth, -1);
}

}  // namespace
}  // namespace zota::test
