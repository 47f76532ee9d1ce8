// The scalar built-in functions called through the registry as the evaluator calls them:
// values against R (fn_scalar_reference.R prints the rows), closed forms, the NA rules and
// the whole-number edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "functions/function_registry.h"
#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "language/tables/function_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/matrix_test_support.h"

namespace zota {
namespace {

struct Value {
  ETYPECODE type;
  double real;
  int64_t integer;
  COMPLEX complex;
};
// The three builders leave the fields of the other types at zero, so a table row states its
// argument types by the letters it uses: I(3) and R(3) are different arguments.
Value R(double x) { return {kTypeReal, x, 0, {}}; }
Value I(int64_t n) { return {kTypeInteger, 0, n, {}}; }
Value C(double re, double im) { return {kTypeComplex, 0, 0, {re, im}}; }
// A REAL argument that holds the missing value. It has to stay above the case tables that use it,
// because objects in one source file are initialized from top to bottom.
const Value NA = R(missing);

// The scalar form of an overloaded name is its later row.
int OpcodeOf(const std::string& name) {
  // Stays -1 when no row has the name; CallOp then looks that number up like any other opcode.
  int op = -1;
  // The loop runs on after a match on purpose, so that the last row of the name wins. %VALID, for
  // example, has a MATRIX row just before its scalar one.
  for (const FUNCINFO& row : FuncInfo)
    if (name == row.name) op = row.opcode;
  return op;
}

// Runs a handler the way the evaluator does: the arguments lie side by side in an array of stack
// entries, the handler gets the opcode, the first entry and the argument count, and its result
// replaces the first argument. The caller receives a copy of that entry.
EVALSTACKTYPE CallOp(int op, const std::vector<Value>& args) {
  // The initializer of a function-local static runs once, on the first call, so the handlers are
  // installed before the first lookup below and not again on later calls.
  static const bool registered = (InstallBuiltinFunctions(), true);
  (void)registered;
  // Room for four arguments, the most that a case here passes. The copy loop does not check this,
  // so a function with five would need a larger array.
  EVALSTACKTYPE e[4];
  // Entries without an argument start as zeros. This matters most for a call with no arguments,
  // where the first entry serves only for the result.
  std::memset(e, 0, sizeof e);
  for (size_t i = 0; i < args.size(); i++) {
    e[i].type = args[i].type;
    if (args[i].type == kTypeInteger) e[i].integer = args[i].integer;
    else if (args[i].type == kTypeComplex) e[i].complex = args[i].complex;
    else e[i].real = args[i].real;
  }
  BuiltinHandler handler = BuiltinFor(op);
  // The function returns a value, so a fatal ASSERT cannot be used here. The failure is recorded
  // and the first entry goes back as it was filled, without calling through a null pointer.
  if (handler == nullptr) {
    ADD_FAILURE() << "no handler for opcode " << op;
    return e[0];
  }
  handler(op, e, int(args.size()));
  return e[0];
}

// Reaches the scalar form of a name only. The test of %VALID on a matrix works out its opcode
// itself.
EVALSTACKTYPE Call(const std::string& name, const std::vector<Value>& args) {
  return CallOp(OpcodeOf(name), args);
}

// Text for failure messages, such as "%ROUND(2.500000, 0)": integers are printed whole and reals
// with six decimals.
std::string Describe(const std::string& name, const std::vector<Value>& args) {
  std::string text = name + "(";
  for (size_t i = 0; i < args.size(); i++) {
    if (i) text += ", ";
    text += args[i].type == kTypeInteger ? std::to_string(args[i].integer)
                                         : std::to_string(args[i].real);
  }
  return text + ")";
}

// One row of a table whose results are all REAL and present. Cases that expect a missing value, an
// INTEGER or a COMPLEX have tables of their own.
struct RealCase {
  const char* name;
  std::vector<Value> args;
  double expected;
  double tolerance;  // relative
};

// Checks in order of what the next check relies on: the result must be REAL before its real field
// means anything, and present before it is compared. A failed ASSERT leaves only this helper, so
// the remaining rows of a table still run.
void ExpectReal(const RealCase& c) {
  const EVALSTACKTYPE r = Call(c.name, c.args);
  SCOPED_TRACE(Describe(c.name, c.args));
  ASSERT_EQ(r.type, kTypeReal);
  ASSERT_FALSE(IsMissing(r.real));
  // The allowed error scales with the expected value: 14.07 at 1e-8 may be off by about 1.4e-7.
  // The added 1e-300 keeps the bound above zero, but for an expected 0, or a tolerance of 0, it is
  // all that is allowed, so such rows are in effect exact.
  EXPECT_LE(std::fabs(r.real - c.expected), c.tolerance * std::fabs(c.expected) + 1e-300)
      << "got " << r.real << " expected " << c.expected;
}

// Reference values from R 4 (fn_scalar_reference.R); tolerances are relative and reflect
// the kernels' stated accuracy (the log-gamma series about 1e-10, root finders 1e-10 of
// the bracket, the noncentral series a fixed number of terms).
const RealCase kDistributionCases[] = {
    {"%DENSITY", {R(0.7)}, 0.31225393336676127, 1e-09},
    {"%CDF", {R(-1.3)}, 0.096800484585610344, 1e-09},
    {"%CDF", {R(-9)}, 1.1285884059538408e-19, 1e-09},
    {"%ZTEST", {R(-1.5)}, 0.13361440253771614, 1e-09},
    {"%ZTEST", {R(1.5)}, 0.13361440253771614, 1e-09},
    {"%LOGDENSITY", {R(2), R(0.5)}, -1.3280121234846454, 1e-09},
    {"%LOGCDF", {R(4), R(-3)}, -2.7059444008238898, 1e-09},
    {"%LOGCDF", {R(1), R(2)}, -0.023012909328963493, 1e-09},
    {"%LOGCDF", {R(1), R(-40)}, -804.6084420137538, 1e-09},
    {"%BICDF", {R(0.3), R(-0.4), R(0)}, 0.21291884169695699, 1e-08},
    {"%BICDF", {R(0), R(0), R(0.5)}, 0.33333333333333331, 1e-08},
    {"%FTEST", {R(3.1), R(3), R(20)}, 0.04992453304567878, 1e-09},
    {"%TDENSITY", {R(1.2), R(5)}, 0.1776586134649355, 1e-09},
    {"%TCDF", {R(-1.2), R(7.5)}, 0.13333446139661101, 1e-09},
    {"%LOGTDENSITY", {R(2), R(0.8), R(6)}, -1.3736229359539383, 1e-09},
    {"%LOGTDENSITYSTD", {R(2.25), R(1.3), R(4), R(0.4)}, -1.6017386017225215, 1e-09},
    {"%TTEST", {R(-2.1), R(12)}, 0.05754493873495118, 1e-09},
    {"%INVTTEST", {R(0.05), R(10)}, 2.2281388519862739, 1e-08},
    {"%INVTCDF", {R(0.1), R(4)}, -1.5332062740589427, 1e-08},
    {"%INVTCDF", {R(0.975), R(30)}, 2.0422724563012378, 1e-08},
    {"%TDENSITYNC", {R(1.5), R(8), R(1)}, 0.31870263160446771, 1e-07},
    {"%TCDFNC", {R(1.5), R(8), R(1)}, 0.66436456791211307, 1e-07},
    {"%CHISQR", {R(5.5), R(3)}, 0.13863861738241509, 1e-09},
    {"%CHISQRNC", {R(5.5), I(3), R(1.5)}, 0.69523964379954795, 1e-08},
    {"%CHISQRDENSITY", {R(2.5), R(4)}, 0.17906549803761881, 1e-09},
    {"%CHISQRNCDENSITY", {R(5.5), I(3), R(1.5)}, 0.086661789799388919, 1e-08},
    {"%CHISQRNCDENSITY", {R(0), I(2), R(1.5)}, 0.23618327637050734, 1e-12},
    {"%INVCHISQR", {R(0.05), R(7)}, 14.067140449340167, 1e-08},
    {"%INVCHISQRNC", {R(0.4), I(3), R(2)}, 3.3228552519553931, 1e-07},
    {"%LOGINVCHISQRDEN", {R(1.7), R(5), R(1.2)}, -1.1600569098731826, 1e-09},
    {"%POISSON", {R(3.5), I(4)}, 0.72544495330960468, 1e-09},
    {"%POISSONK", {R(3.5), I(4)}, 0.18881228540881964, 1e-09},
    {"%LOGPOISSONK", {R(3.5), I(4)}, -1.6670019563664735, 1e-09},
    {"%LOGPOISSONK", {R(2000), I(10)}, -1939.0953879776546, 1e-09},
    {"%BINOMIALCDF", {R(3), R(10), R(0.35)}, 0.51382701635585948, 1e-09},
    {"%BINOMIALK", {R(3), R(10), R(0.35)}, 0.25221962497265621, 1e-09},
    {"%GEDCDF", {R(0.7), R(1)}, 0.75803634777692697, 1e-09},
    {"%GEDCDF", {R(0.7), R(2)}, 0.81420227076288065, 1e-09},
    {"%INVNORMAL", {R(0.025)}, -1.9599639845400538, 1e-09},
    {"%INVZTEST", {R(0.05)}, 1.9599639845400536, 1e-09},
    {"%INVZTEST", {R(1e-12)}, 7.130506848171323, 1e-09},
    {"%INVFTEST", {R(0.05), R(3), R(20)}, 3.0983912121407795, 1e-08},
    {"%INVGED", {R(0.975), R(1)}, 1.9599639845400536, 1e-08},
    {"%MILLS", {R(0.4)}, 0.56188270379696292, 1e-09},
    {"%MILLS", {R(-3)}, 3.2830986549304368, 1e-09},
    {"%MILLS", {R(-5.5)}, 5.6714103138973053, 1e-09},
    {"%MILLS", {R(-7)}, 7.1375456132265027, 1e-09},
    {"%MILLS", {R(-12)}, 12.082214175254284, 1e-09},
    {"%DMILLS", {R(-1.1)}, -0.81220766884631712, 1e-09},
    {"%GAMMA", {R(4.5)}, 11.63172839656745, 1e-09},
    {"%GAMMA", {R(-2.5)}, -0.9453087204829419, 1e-09},
    {"%LNGAMMA", {R(12.3)}, 18.238983407092245, 1e-09},
    {"%DIGAMMA", {R(0.3)}, -3.5025242222001323, 1e-09},
    {"%DIGAMMA", {R(42)}, 3.7257176179372822, 1e-09},
    {"%TRIGAMMA", {R(0.3)}, 12.245364546107732, 1e-09},
    {"%TRIGAMMA", {R(7.5)}, 0.14261589669670383, 1e-09},
    {"%GAMMAINC", {R(2.5), R(3)}, 0.45618688411667041, 1e-09},
    {"%GAMMAINC", {R(9), R(3)}, 0.99376780489362271, 1e-09},
    {"%LOGGAMMADENSITY", {R(2.5), R(3), R(0.5)}, -1.781124175131799, 1e-09},
    {"%LOGINVGAMMADENS", {R(0.8), R(3), R(2)}, -2.5050145169829423, 1e-09},
    {"%LNBETA", {R(2.5), R(4)}, -3.5861197201561676, 1e-09},
    {"%BETAINC", {R(0.3), R(2), R(5)}, 0.57982500000000015, 1e-09},
    {"%LOGBETADENSITY", {R(0.3), R(2), R(5)}, 0.77052480158128978, 1e-09},
    {"%BESSELJ", {I(0), R(2.5)}, -0.048383776468198039, 1e-12},
    {"%BESSELJ", {I(3), R(7)}, -0.16755558799533432, 1e-12},
    {"%BESSELJ", {I(3), R(-7)}, 0.16755558799533432, 1e-12},
    {"%BESSELJ", {I(-3), R(7)}, 0.16755558799533432, 1e-12},
    {"%NEGBIN", {R(4), R(3), R(0.4)}, 0.124416, 1e-09},
    {"%LOGNEGBIN", {R(4), R(3), R(0.4)}, -2.0841244895842177, 1e-09},
    {"%LNLOGISTIC", {R(-2.2)}, -2.3050833197686962, 1e-09},
    {"%LNLOGISTIC", {R(40)}, -4.2483542552915889e-18, 1e-09},
    {"%LOGISTIC", {R(1.5), R(2)}, 0.67917869917539297, 1e-09},
    {"%GPCDF", {R(1.3), R(0.2), R(0.1), R(1.5)}, 0.58178805760000007, 1e-09},
    {"%GPCDF", {R(1.3), R(0), R(0.1), R(1.5)}, 0.55067103588277844, 1e-09},
    {"%LOGGPDENSITY", {R(1.3), R(0), R(0.1), R(1.5)}, -1.2054651081081644, 1e-09},
    {"%INVGP", {R(0.5817880576), R(0.2), R(0.1), R(1.5)}, 1.3, 1e-09},
    {"%GEVCDF", {R(1.3), R(-0.1), R(0.1), R(1.5)}, 0.62927086431391177, 1e-09},
    {"%GEVCDF", {R(1.3), R(0), R(0.1), R(1.5)}, 0.63805616658201858, 1e-09},
    {"%LOGGEVDENSITY", {R(1.3), R(0), R(0.1), R(1.5)}, -1.654794072225386, 1e-09},
    {"%INVGEV", {R(0.629270864313912), R(-0.1), R(0.1), R(1.5)}, 1.3, 1e-09},
};

// Argument order and meaning can be read from the rows. %LOGTDENSITY takes a variance, for
// example: for variance 2 and 6 degrees of freedom the squared scale is 2 * 4 / 6 = 4/3, and at
// 0.8 the log density is -0.9604 - 0.1438 - 0.2694 = -1.3736. %ZTEST counts both tails, so 1.5 and
// -1.5 give the same value.
TEST(ScalarFunctions, DistributionsMatchR) {
  for (const RealCase& c : kDistributionCases) ExpectReal(c);
}

// The function turns a statistic into its significance level, so a 5% critical value must come
// back as about 0.05. The tolerance of 0.06 is relative too: levels from 0.047 to 0.053 pass.
TEST(ScalarFunctions, NyblomCriticalValues) {
  // Hansen (1992) Table 1: 5% critical values of the stability statistic for 1 and 2
  // coefficients, given there to three places; the kernel is a saddlepoint approximation.
  ExpectReal({"%NYBLOMTEST", {R(0.470), I(1)}, 0.05, 0.06});
  ExpectReal({"%NYBLOMTEST", {R(0.749), I(2)}, 0.05, 0.06});
}

// Rows with tolerance 0 fix conventions, not accuracy. %ROUND takes halves away from zero (2.5 to
// 3, -2.5 to -3), accepts negative digits (1234.5678 at -2 gives 1200) and must survive digit
// counts up to the INT64 limits. %TSIGN gives the size of its first argument the sign of the
// second, with zero counted as positive. %BOXCOX(2.5,0.5) is (sqrt(2.5) - 1) / 0.5 = 1.16228, and
// at power 0 it becomes the logarithm.
const RealCase kMathCases[] = {
    {"SIN", {R(0.5)}, 0.47942553860420301, 1e-14},
    {"COS", {R(0.5)}, 0.87758256189037276, 1e-14},
    {"TAN", {R(0.5)}, 0.54630248984379048, 1e-14},
    {"LOG", {R(7.25)}, 1.9810014688665833, 1e-14},
    {"EXP", {R(-1.75)}, 0.17377394345044514, 1e-14},
    {"SQRT", {R(7.25)}, 2.6925824035672519, 1e-14},
    {"%COT", {R(0.7)}, 1.1872418321266793, 1e-14},
    {"%SEC", {R(0.7)}, 1.3074592597335937, 1e-14},
    {"%CSC", {R(0.7)}, 1.5522703269571041, 1e-14},
    {"%ACOS", {R(-0.3)}, 1.8754889808102941, 1e-14},
    {"%ASIN", {R(-0.3)}, -0.30469265401539752, 1e-14},
    {"%ATAN", {R(-3)}, -1.2490457723982544, 1e-14},
    {"%COSH", {R(1.1)}, 1.6685185538222564, 1e-14},
    {"%SINH", {R(1.1)}, 1.3356474701241769, 1e-14},
    {"%TANH", {R(1.1)}, 0.8004990217606297, 1e-14},
    {"%BOXCOX", {R(2.5), R(0.5)}, 1.1622776601683795, 1e-14},
    {"%BOXCOX", {R(2.5), R(0)}, 0.91629073187415511, 1e-14},
    {"%ANNUITY", {R(100), R(0.05), R(10)}, 772.17349291848177, 1e-13},
    {"%PAYMENT", {R(1000), R(0.01), R(12)}, 88.848788678341606, 1e-13},
    {"FLOAT", {I(-3)}, -3, 0},
    {"ABS", {R(-2.5)}, 2.5, 0},
    {"%SIGN", {R(-2)}, -1, 0},
    {"%SIGN", {R(0.25)}, 1, 0},
    {"%TSIGN", {R(-3), R(0)}, 3, 0},
    {"%TSIGN", {R(3), R(-0.5)}, -3, 0},
    {"%CM", {R(5.08)}, 2, 1e-15},
    {"%FRAC", {R(-2.75)}, -0.75, 0},
    {"%NOPREC", {R(0.1 + 0.2)}, 0.3, 0},
    {"%NOPREC", {R(1.0 / 3.0)}, 0.333333333333333, 0},
    {"%ROUND", {R(2.5), I(0)}, 3, 0},
    {"%ROUND", {R(-2.5), I(0)}, -3, 0},
    {"%ROUND", {R(0.125), I(2)}, 0.13, 0},
    {"%ROUND", {R(1234.5678), I(2)}, 1234.57, 0},
    {"%ROUND", {R(1234.5678), I(-2)}, 1200, 0},
    {"%ROUND", {R(1e300), I(5)}, 1e300, 0},
    {"%ROUND", {R(1234.5), I(-400)}, 0, 0},
    {"%ROUND", {R(1234.5), I(INT64_MIN)}, 0, 0},
    {"%ROUND", {R(-1234.5), I(INT64_MAX)}, -1234.5, 0},
    {"%MAX", {R(-1), R(2)}, 2, 0},
    {"%MIN", {R(-1), R(2)}, -1, 0},
    {"%VALID", {R(-7)}, 1, 0},
    {"%VALID", {NA}, 0, 0},
    {"%OVCHECK", {R(-7)}, -7, 0},
    {"%BOXCOX", {R(2.5), R(1)}, 1.5, 0},
    // The formulas' 0/0 at a zero rate takes its limit.
    {"%ANNUITY", {R(100), R(0), R(10)}, 1000, 0},
    {"%PAYMENT", {R(1200), R(0), R(12)}, 100, 0},
    {"%GAMMA", {R(5)}, 24, 1e-9},
    {"%LNLOGISTIC", {R(-800)}, -800, 1e-15},
    {"%INVZTEST", {R(1)}, 0, 0},
    {"%INVTCDF", {R(0.5), R(3)}, 0, 0},
    {"%CHISQRDENSITY", {R(0), R(4)}, 0, 0},
    {"%CHISQRNCDENSITY", {R(0), I(3), R(1)}, 0, 0},
    {"%GAMMAINC", {R(-1), R(2)}, 0, 0},
    {"%BESSELJ", {I(INT64_MIN), R(1e5)}, 0, 0},
};

TEST(ScalarFunctions, MathematicsMatchClosedForms) {
  for (const RealCase& c : kMathCases) ExpectReal(c);
}

// Domain problems give NA without a message.
TEST(ScalarFunctions, DomainProblemsGiveMissing) {
  // There is no expected column because each row must give a REAL missing value. The rows cover
  // arguments outside the domain (%ACOS of 1.5), poles (%GAMMA at -2), overflow (EXP of 1000),
  // infinite quantiles (%INVTCDF at 1) and parameters out of range. %LOGTDENSITY with 2 degrees of
  // freedom belongs here because that t distribution has no finite variance to scale by.
  const struct {
    const char* name;
    std::vector<Value> args;
  } cases[] = {
      {"LOG", {R(0)}}, {"LOG", {R(-1)}}, {"SQRT", {R(-1)}}, {"%ACOS", {R(1.5)}},
      {"%ASIN", {R(-1.5)}}, {"%COT", {R(0)}}, {"%CSC", {R(0)}}, {"EXP", {R(1000)}},
      {"%OVCHECK", {R(INFINITY)}}, {"%OVCHECK", {R(NAN)}}, {"%BOXCOX", {R(-2), R(0.5)}},
      {"%BOXCOX", {R(0), R(0)}}, {"%LOGDENSITY", {R(0), R(1)}}, {"%LOGCDF", {R(-1), R(1)}},
      {"%TDENSITY", {R(1), R(0)}}, {"%TTEST", {R(1), R(-2)}}, {"%INVTCDF", {R(1), R(5)}},
      {"%INVTCDF", {R(0.3), R(0)}}, {"%LOGTDENSITY", {R(1), R(0.5), R(2)}},
      {"%LOGTDENSITY", {R(-1), R(0.5), R(5)}}, {"%LOGTDENSITYSTD", {R(1), R(0.5), R(0), R(0)}},
      {"%CHISQR", {R(-1), R(3)}}, {"%CHISQR", {R(1), R(0)}}, {"%INVNORMAL", {R(1.5)}},
      {"%INVZTEST", {R(0)}}, {"%INVZTEST", {R(1.5)}}, {"%GAMMA", {R(-2)}}, {"%LNGAMMA", {R(0)}},
      {"%DIGAMMA", {R(0)}}, {"%TRIGAMMA", {R(-1)}}, {"%GAMMAINC", {R(1), R(0)}},
      {"%POISSON", {R(1), I(-1)}}, {"%POISSON", {R(-1), I(2)}}, {"%POISSONK", {R(1), I(-2)}},
      {"%LOGPOISSONK", {R(-1), I(2)}}, {"%BINOMIALK", {R(1), R(4), R(1.5)}},
      {"%LOGISTIC", {R(1), R(0)}}, {"%NYBLOMTEST", {R(0.4), I(0)}},
      {"%CHISQRNC", {R(1), I(-1), R(1)}},
      {"%INVCHISQRNC", {R(0.5), I(INT64_MAX), R(1)}}, {"%CHISQRNCDENSITY", {R(0), I(1), R(1)}},
      {"%CHISQRNCDENSITY", {R(-1), I(3), R(1)}},
      {"%NEGBIN", {R(1), R(2), R(1)}}, {"%GEVCDF", {R(1), R(0), R(0), R(-1)}},
  };
  for (const auto& c : cases) {
    const EVALSTACKTYPE r = Call(c.name, c.args);
    // The type is checked as well, since a missing result must still be a REAL entry.
    EXPECT_EQ(r.type, kTypeReal) << Describe(c.name, c.args);
    EXPECT_TRUE(IsMissing(r.real)) << Describe(c.name, c.args) << " gave " << r.real;
  }
}

// The functions by argument types (R REAL, I INTEGER, C COMPLEX), for the tests that call
// every function the same way.
const struct {
  // Names are separated by exactly one blank. Adjacent string literals are joined as they stand,
  // so a line that continues on the next must end in its own blank, or two names would merge into
  // one.
  const char* names;
  // One letter for each argument, so its length is also the argument count. A function added to
  // the wrong group would be called with entries of the wrong type.
  const char* pattern;
} kSignatures[] = {
    {"SIN COS TAN LOG EXP ABS SQRT %SIGN %COT %SEC %CSC %ACOS %ASIN %ATAN %COSH %SINH %TANH "
     "%CM %FRAC %NOPREC %DENSITY %CDF %ZTEST %INVNORMAL %INVZTEST %MILLS %DMILLS %GAMMA "
     "%LNGAMMA %DIGAMMA %TRIGAMMA %LNLOGISTIC",
     "R"},
    {"%TSIGN %MAX %MIN %BOXCOX %LOGDENSITY %LOGCDF %TDENSITY %TCDF %TTEST %INVTTEST "
     "%INVTCDF %CHISQR %CHISQRDENSITY %INVCHISQR %GEDCDF %INVGED %GAMMAINC %LNBETA %LOGISTIC",
     "RR"},
    {"%ANNUITY %PAYMENT %BICDF %LOGTDENSITY %TDENSITYNC %TCDFNC %LOGINVCHISQRDEN "
     "%BINOMIALCDF %BINOMIALK %LOGGAMMADENSITY %LOGINVGAMMADENS %BETAINC %LOGBETADENSITY "
     "%NEGBIN %LOGNEGBIN %FTEST %INVFTEST",
     "RRR"},
    {"%LOGTDENSITYSTD %GPCDF %LOGGPDENSITY %INVGP %GEVCDF %LOGGEVDENSITY %INVGEV", "RRRR"},
    {"%CHISQRNC %CHISQRNCDENSITY %INVCHISQRNC", "RIR"},
    {"%POISSON %POISSONK %LOGPOISSONK %NYBLOMTEST %ROUND", "RI"},
    {"%BESSELJ", "IR"},
    {"FIX %VALID %OVCHECK %UNIT", "R"},
    {"FLOAT %IABS %FREQSIZE", "I"},
    {"%CLOCK %BLOCK %MOD %IDIV %IMAX %IMIN %UNIT2", "II"},
    {"%CMPLX", "RR"},
    {"%REAL %IMAG %CEXP %CLOG %CABS %CSQRT %CONJG %ARG", "C"},
};

// Calls visit(name, pattern) for each name in kSignatures, group by group. A new function joins
// the missing-value and extreme-value tests by being added to that table.
template <typename Visit>
void ForEachFunction(Visit visit) {
  for (const auto& g : kSignatures) {
    const std::string list = g.names;
    size_t start = 0;
    while (start < list.size()) {
      size_t end = list.find(' ', start);
      // The last name has no blank after it and ends with the list. In "SIN COS" the second name
      // runs from 4 to 7, start becomes 8, and the loop stops because 8 is past the size.
      if (end == std::string::npos) end = list.size();
      visit(list.substr(start, end - start), std::string(g.pattern));
      start = end + 1;
    }
  }
}

// A missing value in any REAL argument gives NA; each function is called with NA in one
// argument at a time and ordinary values (0.5, or 3 for INTEGER) elsewhere.
TEST(ScalarFunctions, MissingArgumentsPropagate) {
  // Functions left out of the check. FIX turns NA into 0 and %VALID answers 0 for it, while FLOAT,
  // %IABS and %FREQSIZE have only an INTEGER argument. The blanks around each name make the search
  // match whole names: a bare "ABS" would be found inside "%IABS" and be skipped by mistake.
  const std::string keepers = " FIX %VALID %CMPLX FLOAT %IABS %FREQSIZE ";
  ForEachFunction([&](const std::string& name, const std::string& pattern) {
    if (keepers.find(" " + name + " ") != std::string::npos) return;
    for (size_t k = 0; k < pattern.size(); k++) {
      // An INTEGER has no missing value here, so its position is never the one under test.
      // Functions with only INTEGER arguments pass through without a call.
      if (pattern[k] != 'R' && pattern[k] != 'C') continue;
      // The F functions read a missing third argument as the chi-square limit.
      if ((name == "%FTEST" || name == "%INVFTEST") && k == 2) continue;
      std::vector<Value> args;
      for (size_t i = 0; i < pattern.size(); i++) {
        // For a COMPLEX argument only the real part is made missing and the imaginary part stays
        // 0.5. Half a missing number must count as missing, so even %IMAG has to give NA.
        if (pattern[i] == 'I') args.push_back(I(3));
        else if (pattern[i] == 'C') args.push_back(C(i == k ? missing : 0.5, 0.5));
        else args.push_back(i == k ? NA : R(0.5));
      }
      const EVALSTACKTYPE r = Call(name, args);
      // A COMPLEX result must be missing in both parts. An INTEGER result fails the check.
      const bool na = r.type == kTypeComplex ? IsMissing(r.complex.re) && IsMissing(r.complex.im)
                                             : r.type == kTypeReal && IsMissing(r.real);
      EXPECT_TRUE(na) << name << " with NA in argument " << k + 1;
    }
  });
}

// Extreme arguments in every combination: each call returns (no hang, no trap, nothing the
// sanitizers object to) with a result of the function's type.
TEST(ScalarFunctions, ExtremeArgumentsAreSafe) {
  // The values mix zero, a negative, an ordinary number and sizes close to underflow and overflow.
  // The INTEGER list adds both ends of the 64-bit range, where negation and division can overflow.
  const double reals[] = {0, -1, 0.5, 1e-300, -1e300, 1e300};
  const int64_t integers[] = {0, -1, 3, INT64_MIN, INT64_MAX};
  const int32_t savedHandling = errorHandling;
  errorHandling = 2;  // the zero divisors warn
  ForEachFunction([&](const std::string& name, const std::string& pattern) {
    // pick holds, for each argument, an index into the list of its type, and is stepped like an
    // odometer. The number of calls is the product of the list sizes: 6^4 = 1296 for "RRRR" and 6
    // * 5 * 6 = 180 for "RIR".
    std::vector<size_t> pick(pattern.size(), 0);
    for (;;) {
      std::vector<Value> args;
      for (size_t i = 0; i < pattern.size(); i++) {
        // A COMPLEX argument uses one index for both parts, the imaginary part reading the list
        // from its far end, so 0 is paired with 1e300. The 5 is the last index of reals and must
        // change along with the length of that list.
        if (pattern[i] == 'I') args.push_back(I(integers[pick[i]]));
        else if (pattern[i] == 'C') args.push_back(C(reals[pick[i]], reals[5 - pick[i]]));
        else args.push_back(R(reals[pick[i]]));
      }
      const EVALSTACKTYPE r = Call(name, args);
      // Only the kind of the result is checked, not its value. A failed ASSERT leaves the visitor
      // for this function alone; the next function is still tried and errorHandling is still
      // restored.
      ASSERT_TRUE(r.type == kTypeReal || r.type == kTypeInteger || r.type == kTypeComplex)
          << Describe(name, args);
      // Advances the first index that has room and resets those before it. For "II" the picks run
      // (0,0), (1,0) up to (4,0), then (0,1). After (4,4) both reset, i reaches the pattern's
      // length, and the loop ends.
      size_t i = 0;
      for (; i < pattern.size(); i++) {
        const size_t n = pattern[i] == 'I' ? std::size(integers) : std::size(reals);
        if (++pick[i] < n) break;
        pick[i] = 0;
      }
      if (i == pattern.size()) break;
    }
  });
  // errorHandling is a global, so a changed setting would carry over into later tests.
  errorHandling = savedHandling;
}

// Division truncates toward zero and the remainder takes the sign of the dividend: -7 = -3 * 2 -
// 1. INT64_MIN divided by -1 has no 64-bit result and is undefined in C++, so the handlers must
// deal with it apart; the table asks for INT64_MIN and remainder 0. FIX also truncates, and clamps
// values beyond the range to its ends.
TEST(ScalarFunctions, WholeNumbers) {
  // %CLOCK counts 1 to n and starts over, so 13 on 12 is 1 and 0 on 4 is 4, never 0. %BLOCK is the
  // quotient rounded up: 13 by 12 is 2. %FREQSIZE gives the first power of two that is at least
  // twice its argument, 256 for 100 since 200 needs it, and is held to 2^62 for the largest
  // integer.
  const struct {
    const char* name;
    std::vector<Value> args;
    int64_t expected;
  } cases[] = {
      {"FIX", {R(-2.7)}, -2},
      {"FIX", {R(2.7)}, 2},
      {"FIX", {NA}, 0},
      {"FIX", {R(1e300)}, INT64_MAX},
      {"FIX", {R(-1e300)}, INT64_MIN},
      {"%IDIV", {I(-7), I(2)}, -3},
      {"%IDIV", {I(7), I(-2)}, -3},
      {"%IDIV", {I(INT64_MIN), I(-1)}, INT64_MIN},
      {"%MOD", {I(-7), I(2)}, -1},
      {"%MOD", {I(7), I(-2)}, 1},
      {"%MOD", {I(INT64_MIN), I(-1)}, 0},
      {"%CLOCK", {I(12), I(12)}, 12},
      {"%CLOCK", {I(13), I(12)}, 1},
      {"%CLOCK", {I(0), I(4)}, 4},
      {"%CLOCK", {I(-3), I(4)}, 1},
      {"%BLOCK", {I(12), I(12)}, 1},
      {"%BLOCK", {I(13), I(12)}, 2},
      {"%BLOCK", {I(0), I(4)}, 0},
      {"%BLOCK", {I(INT64_MIN), I(1)}, INT64_MIN},
      {"%IMAX", {I(-4), I(3)}, 3},
      {"%IMIN", {I(-4), I(3)}, -4},
      {"%IABS", {I(-4)}, 4},
      {"%IABS", {I(INT64_MIN)}, INT64_MIN},
      {"%FREQSIZE", {I(100)}, 256},
      {"%FREQSIZE", {I(128)}, 256},
      {"%FREQSIZE", {I(1)}, 2},
      {"%FREQSIZE", {I(0)}, 0},
      {"%FREQSIZE", {I(INT64_MAX)}, int64_t(1) << 62},
  };
  for (const auto& c : cases) {
    const EVALSTACKTYPE r = Call(c.name, c.args);
    EXPECT_EQ(r.type, kTypeInteger) << Describe(c.name, c.args);
    EXPECT_EQ(r.integer, c.expected) << Describe(c.name, c.args);
  }
}

// A zero divisor warns 1511 and gives 0, for every function that divides.
TEST(ScalarFunctions, ZeroDivisorWarns) {
  const int32_t savedHandling = errorHandling;
  errorHandling = 2;
  for (const char* name : {"%IDIV", "%MOD", "%CLOCK", "%BLOCK"}) {
    // Cleared before each call, so that the code left by one function cannot satisfy the check for
    // the next.
    ErrorCode = 0;
    const EVALSTACKTYPE r = Call(name, {I(7), I(0)});
    EXPECT_EQ(r.type, kTypeInteger) << name;
    EXPECT_EQ(r.integer, 0) << name;
    EXPECT_EQ(ErrorCode, 1511) << name;
  }
  errorHandling = savedHandling;
}

// Neither function takes an argument, so the handler gets a count of 0 and has to fill in type and
// value itself. The values depend on the run and the build, so only their type and sign are
// tested.
TEST(ScalarFunctions, ProgramClockAndVersion) {
  const EVALSTACKTYPE cpu = Call("%CPUTIME", {});
  EXPECT_EQ(cpu.type, kTypeInteger);
  EXPECT_GE(cpu.integer, 0);
  const EVALSTACKTYPE version = Call("%ZOTAVERSION", {});
  EXPECT_EQ(version.type, kTypeReal);
  EXPECT_GT(version.real, 0);
}

TEST(ScalarFunctions, ComplexNumbers) {
  // z lies in the second quadrant, which tests the choice of angle: a plain arctangent of im / re
  // would miss by pi. Its modulus is sqrt(2.25 + 0.64) = 1.7, and the imaginary part of %CLOG
  // equals %ARG.
  const COMPLEX z{-1.5, 0.8};
  // From R's complex arithmetic (fn_scalar_reference.R); CABS and ARG in the real part.
  const struct {
    const char* name;
    double re, im;
  } reference[] = {
    {"%CEXP", 0.15545627963311856, 0.16006377944586209},
    {"%CLOG", 0.53062825106217049, 2.6516353273360651},
    {"%CSQRT", 0.31622776601683794, 1.2649110640673518},
    {"%CABS", 1.7, 0},
    {"%ARG", 2.6516353273360651, 0},
  };
  for (const auto& c : reference) {
    const EVALSTACKTYPE r = Call(c.name, {C(z.re, z.im)});
    // %CABS and %ARG return REAL, so only re is compared and the 0 in the im column is a filler.
    if (r.type == kTypeReal) {
      EXPECT_NEAR(r.real, c.re, 1e-15) << c.name;
    } else {
      ASSERT_EQ(r.type, kTypeComplex) << c.name;
      EXPECT_NEAR(r.complex.re, c.re, 1e-15) << c.name;
      EXPECT_NEAR(r.complex.im, c.im, 1e-15) << c.name;
    }
  }
  // %UNIT2(k,n) is the point k/n of the way round the unit circle, so (1,4) gives i. The row with
  // 4000000000000000001 needs k reduced modulo n in integers first: doubles of that size are 512
  // apart, so the final 1 would be lost, and with it the quarter turn.
  const struct {
    const char* name;
    std::vector<Value> args;
    double re, im;  // both NA for a missing result
  } cases[] = {
      {"%CMPLX", {R(2), R(-3)}, 2, -3},
      {"%CMPLX", {R(2), NA}, missing, missing},
      {"%CONJG", {C(2, -3)}, 2, 3},
      {"%CLOG", {C(0, 0)}, missing, missing},
      {"%CEXP", {C(missing, 1)}, missing, missing},
      {"%CSQRT", {C(-4, 0)}, 0, 2},
      {"%UNIT", {R(M_PI / 2)}, 0, 1},
      {"%UNIT", {NA}, missing, missing},
      {"%UNIT2", {I(1), I(4)}, 0, 1},
      {"%UNIT2", {I(-1), I(4)}, 0, -1},
      {"%UNIT2", {I(4000000000000000001), I(4)}, 0, 1},
      {"%UNIT2", {I(3), I(0)}, missing, missing},
  };
  for (const auto& c : cases) {
    const EVALSTACKTYPE r = Call(c.name, c.args);
    ASSERT_EQ(r.type, kTypeComplex) << c.name;
    // A missing re in the table stands for the whole number: both parts of the result must be
    // missing.
    if (IsMissing(c.re)) {
      EXPECT_TRUE(IsMissing(r.complex.re) && IsMissing(r.complex.im)) << c.name;
    } else {
      EXPECT_NEAR(r.complex.re, c.re, 1e-15) << c.name;
      EXPECT_NEAR(r.complex.im, c.im, 1e-15) << c.name;
    }
  }
  // These return REAL, so they do not fit the loop above, which insists on a COMPLEX result.
  for (const char* name : {"%REAL", "%IMAG", "%CABS", "%ARG"})
    EXPECT_TRUE(IsMissing(Call(name, {C(missing, missing)}).real)) << name;
  EXPECT_EQ(Call("%REAL", {C(2, -3)}).real, 2);
  EXPECT_EQ(Call("%IMAG", {C(2, -3)}).real, -3);
}

// The matrix fixture supplies Make. The other tests here pass plain scalars and need no fixture.
class ScalarMatrixFunctions : public test::MatrixTest {};

TEST_F(ScalarMatrixFunctions, ValidOfAMatrixTestsEveryElement) {
  const int op = OpcodeOf("%VALID") - 1;  // the MATRIX form is the earlier row
  // Rows follow the opcodes, so the row index is the opcode less kFirstFunctionOpcode. If another
  // row came between the two forms of %VALID, the test would stop here instead of calling the
  // wrong handler.
  ASSERT_STREQ(FuncInfo[op - kFirstFunctionOpcode].name, "%VALID");
  MATRIX* m = Make(kShapeRectangular, kTypeReal, kTemporary);
  // Builds the stack entry by hand, because Value and CallOp carry only scalars. The handler
  // overwrites the matrix entry with its REAL answer, so each call needs a fresh entry.
  auto valid = [&](MATRIX* matrix) {
    EVALSTACKTYPE e[1] = {};
    e[0].type = kTypeRectangularReal;
    e[0].address = matrix;
    BuiltinFor(op)(op, e, 1);
    EXPECT_EQ(e[0].type, kTypeReal);
    return e[0].real;
  };
  EXPECT_EQ(valid(m), 0);  // not dimensioned: no elements
  double* x = static_cast<double*>(m->Write(2, 3));
  for (int i = 0; i < 6; i++) x[i] = i;
  EXPECT_EQ(valid(m), 1);
  // Puts the missing value in the last of the six elements, so a scan that stops early would still
  // answer 1.
  x[5] = missing;
  EXPECT_EQ(valid(m), 0);
  MATRIX* s = Make(kShapeSymmetric, kTypeReal, kTemporary);
  // A symmetric matrix of order 3 stores 3 * 4 / 2 = 6 elements, not 9, so six writes fill it
  // completely.
  double* p = static_cast<double*>(s->Write(3, 3));
  for (int i = 0; i < 6; i++) p[i] = 1;
  EXPECT_EQ(valid(s), 1);
  // An entry without a matrix must raise an error, not answer 0 as the undimensioned matrix does.
  EXPECT_NE(test::Raised([&] { valid(nullptr); }), "");
}

}  // namespace
}  // namespace zota
