// Derivative rules of the built-in functions that the derivative evaluator supports. The
// value always comes from the function's ordinary handler, so both evaluators agree on it;
// the rule gives the factor that multiplies each operand's row (chain rule), from the
// operands and the value.
#include <cmath>

#include "base/messages.h"
#include "language/eval/derivatives_internal.h"
#include "language/eval/evaluator.h"
#include "language/code/rpn_code.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"
#include "numerics/distributions/test_statistics.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/normal.h"

namespace zota {

namespace {

constexpr double kSqrtTwoPi = 2.5066282746310007;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kPi = 3.141592653589793;

double Phi(double x) { return kInvSqrtTwoPi * std::exp(-0.5 * x * x); }
// The sign convention of ABS: -1 at zero, so the kinked functions agree with it.
double Sign(double x) { return x > 0 ? 1.0 : -1.0; }

// Digamma extended to negative non-integers by reflection, psi(x) = psi(1 - x) - pi cot(pi x),
// for the derivative of the signed gamma function.
double DigammaAll(double x) {
  if (x > 0 || IsMissing(x)) return Digamma(x);
  if (x == std::floor(x)) return missing;
  return Digamma(1 - x) - kPi / std::tan(kPi * x);
}

double TDensityAt(double x, double nu) {
  if (IsMissing(x) || IsMissing(nu) || nu <= 0) return missing;
  const double q = 1 + x * x / nu;
  return std::exp(-0.5 * std::log(nu) - betaln(0.5, nu / 2) - (nu + 1) / 2 * std::log(q));
}

// What a rule leaves: a factor per operand, and which operands must not depend on a
// parameter (shape and degrees-of-freedom arguments whose partial is not computed).
struct Rule {
  double u[3] = {0, 0, 0};
  unsigned constantOnly = 0;  // bit i: operand i
};

bool UnaryRule(int op, double x, double v, Rule& r) {
  double& f = r.u[0];
  switch (op) {
    case op::kFloat: case op::kFix: f = 0; return true;  // FLOAT and FIX
    case op::kSin: f = std::cos(x); return true;
    case op::kCos: f = -std::sin(x); return true;
    case op::kTan: f = 1 / (std::cos(x) * std::cos(x)); return true;
    case op::kLog: f = 1 / x; return true;
    case op::kExp: f = std::exp(x); return true;
    case op::kAbs: f = Sign(x); return true;
    case op::kSqrt: f = 0.5 / std::sqrt(x); return true;
    case op::kCot: f = -1 / (std::sin(x) * std::sin(x)); return true;
    case op::kSec: f = std::tan(x) / std::cos(x); return true;
    case op::kCsc: f = -std::cos(x) / (std::sin(x) * std::sin(x)); return true;
    case op::kAcos: f = -1 / std::sqrt(1 - x * x); return true;
    case op::kAsin: f = 1 / std::sqrt(1 - x * x); return true;
    case op::kAtan: f = 1 / (1 + x * x); return true;
    case op::kCosh: f = std::sinh(x); return true;
    case op::kSinh: f = std::cosh(x); return true;
    case op::kTanh: f = 1 / (std::cosh(x) * std::cosh(x)); return true;
    case op::kDensity: f = -x * Phi(x); return true;
    case op::kCdf: f = Phi(x); return true;
    case op::kZTest: f = -Sign(x) * 2 * Phi(x); return true;  // 2(1 - Phi(|x|))
    case op::kInvNormal: f = kSqrtTwoPi * std::exp(v * v / 2); return true;
    case op::kMills: f = -(x + v) * v; return true;
    case op::kDMills: {
      const double lambda = MillsRatio(x);
      f = -2 * lambda * v - x * v - lambda;
      return true;
    }
    case op::kGamma: f = v * DigammaAll(x); return true;
    case op::kLnGamma: f = Digamma(x); return true;
    case op::kDigamma: f = Trigamma(x); return true;
    case op::kFactorial: f = v * Digamma(x + 1); return true;
    default: return false;
  }
}

// Log density of x when x is t(nu) scaled to variance v: partials in v, x and nu.
void LogTDensityRule(double v, double x, double nu, Rule& r) {
  const double s = v * (nu - 2);
  const double q = 1 + x * x / s;
  r.u[0] = -0.5 / v + (nu + 1) / 2 * (x * x / (v * s)) / q;
  r.u[1] = -(nu + 1) * x / (s * q);
  r.u[2] = 0.5 * Digamma((nu + 1) / 2) - 0.5 * Digamma(nu / 2) - 0.5 / (nu - 2) -
           0.5 * std::log(q) + (nu + 1) / 2 * (x * x / (s * (nu - 2))) / q;
}

bool BinaryRule(int op, double a, double b, double v, Rule& r) {
  switch (op) {
    case op::kIDiv: case op::kCal: return true;   // %IDIV and %CAL: INTEGER results
    case op::kMax: case op::kMin: return true;  // MAX and MIN: a zero row, as the language defines
    case op::kBoxCox:  // Box-Cox; at lambda = 0 the lambda partial is its limit (ln x)^2 / 2
      r.u[0] = b == 1 ? 1.0 : std::pow(a, b - 1);
      r.u[1] = b == 0 ? 0.5 * std::log(a) * std::log(a) : (std::pow(a, b) * std::log(a) - v) / b;
      return true;
    case op::kLogDensity:
      r.u[0] = (a == 0 ? missing : (b * b / a - 1) / (2 * a));
      r.u[1] = -b / a;  // -z^2/x, without its removable singularity at x = 0
      return true;
    case op::kLogCdf: {
      const double z = b / std::sqrt(a), lambda = MillsRatio(z);
      r.u[0] = -0.5 * lambda * z / a;
      r.u[1] = lambda / std::sqrt(a);
      return true;
    }
    case op::kTDensity: {
      const double q = 1 + a * a / b;
      r.u[0] = -(b + 1) * v * a / (q * b);
      r.u[1] = v * ((b + 1) / 2 * a * a / (q * b * b) - 0.5 * std::log(q) -
                    0.5 * Digamma(b / 2) - 0.5 / b + 0.5 * Digamma((b + 1) / 2));
      return true;
    }
    case op::kTTest:  // two-tailed: the slope changes sign with x
      r.u[0] = -2 * TDensityAt(a, b) * Sign(a);
      r.constantOnly = 2;
      return true;
    case op::kInvTTest:
      r.u[0] = -0.5 / TDensityAt(v, b);
      r.constantOnly = 2;
      return true;
    case op::kChiSqr:
      r.u[0] = -0.5 * std::exp(-a / 2 - gammln(b / 2) + (b / 2 - 1) * std::log(a / 2));
      r.constantOnly = 2;
      return true;
    case op::kChiSqrDensity:
      r.u[0] = ((b / 2 - 1) / a - 0.5) * v;
      r.u[1] = (0.5 * std::log(a) - 0.5 * Digamma(b / 2) - kLn2 / 2) * v;
      return true;
    case op::kInvChiSqr:
      r.u[0] = -1 / ChiSqrDensity(v, b);
      r.constantOnly = 2;
      return true;
    case op::kGammaInc:
      r.u[0] = std::exp(-gammln(b) - a + (b - 1) * std::log(a));
      r.constantOnly = 2;
      return true;
    case op::kLnBeta: {
      const double ab = Digamma(a + b);
      r.u[0] = Digamma(a) - ab;
      r.u[1] = Digamma(b) - ab;
      return true;
    }
    default: return false;
  }
}

bool TernaryRule(int op, const double* x, double v, Rule& r) {
  const double a = x[0], b = x[1], c = x[2];
  switch (op) {
    case op::kAnnuity: {  // annuity P, r, n
      const double g = std::pow(1 + b, -c), h = (1 - g) / b;
      r.u[0] = h;
      r.u[1] = g / (1 + b) * c * a / b - a * h / b;
      r.u[2] = std::log(1 + b) * g * a / b;
      return true;
    }
    case op::kPayment: {  // payment P, r, n
      const double g = std::pow(1 + b, -c), k = 1 - g;
      r.u[0] = b / k;
      r.u[1] = (a / k) * (1 - c * b * g / ((1 + b) * k));
      r.u[2] = -v * g * std::log(1 + b) / k;
      return true;
    }
    case op::kLogTDensity: LogTDensityRule(a, b, c, r); return true;
    case op::kChiSqrNC: case op::kChiSqrNCDensity: r.constantOnly = 7; return true;
    case op::kBetaInc:
      r.u[0] = std::exp((b - 1) * std::log(a) + (c - 1) * std::log(1 - a) - betaln(b, c));
      r.constantOnly = 6;
      return true;
    case op::kNegBin: case op::kLogNegBin: {  // negative binomial k, r, p; L the log probability
      const double kr = Digamma(a + b);
      const double scale = op == op::kNegBin ? v : 1.0;
      r.u[0] = scale * (kr - Digamma(1 + a) + std::log(1 - c));
      r.u[1] = scale * (std::log(c) + kr - Digamma(b));
      r.u[2] = scale * (b / c - a / (1 - c));
      return true;
    }
    default: return false;
  }
}

bool RuleOf(int op, int n, const double* x, double v, Rule& r) {
  switch (n) {
    case 1: return UnaryRule(op, x[0], v, r);
    case 2: return BinaryRule(op, x[0], x[1], v, r);
    case 3: return TernaryRule(op, x, v, r);
    default: return false;
  }
}

// Which functions have a rule, found once: the rules are pure arithmetic, so asking each
// with dummy operands only tells whether it exists.
struct SupportTable {
  bool has[kOpCount] = {};
  SupportTable() {
    for (int op = kOpFirstFunction; op <= kOpLastFunction; ++op) {
      const int n = EvalOperandCount(op);
      double x[3] = {1, 1, 1};
      Rule r;
      has[op] = op == op::kPoisson ? n == 2 : (n >= 1 && n <= 3 && RuleOf(op, n, x, 1.0, r));
    }
  }
};

bool Supported(int op) {
  static const SupportTable table;
  return op >= 0 && op < kOpCount && table.has[op];
}

bool RowIsZero(const double* row, int64_t width) {
  for (int64_t k = 0; k < width; ++k)
    if (row[k] != 0.0) return false;
  return true;
}

}  // namespace

bool DeriveBuiltin(int opcode, EVALSTACKTYPE* args, double* rows, int64_t width) {
  const int n = EvalOperandCount(opcode);
  if (!Supported(opcode)) return false;
  double x[3] = {0, 0, 0};
  bool real[3] = {false, false, false};
  for (int i = 0; i < n; ++i) {
    real[i] = args[i].type == kTypeReal;
    x[i] = real[i] ? args[i].real : double(args[i].integer);
  }
  BuiltinHandler handler = BuiltinFor(opcode);
  if (handler == nullptr) BuiltinNotAvailable(opcode);
  handler(opcode, args, n);
  const double v = args[0].type == kTypeReal ? args[0].real : double(args[0].integer);

  Rule r;
  if (opcode == op::kPoisson) {  // Poisson: mu REAL, n INTEGER
    r.u[0] = -std::exp(-gammln(x[1] + 1) - x[0] + x[1] * std::log(x[0]));
  } else {
    RuleOf(opcode, n, x, v, r);
  }
  // A shape argument whose partial is not computed must not depend on a parameter, or the
  // gradient would be silently wrong.
  for (int i = 0; i < n; ++i) {
    if (real[i] && (r.constantOnly & (1u << i)) != 0 && !RowIsZero(rows + i * width, width))
      error(msg::kCannotTakeDerivative);
  }
  for (int64_t k = 0; k < width; ++k) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
      if (real[i]) sum += r.u[i] * rows[i * width + k];
    rows[k] = sum;
  }
  return true;
}

}  // namespace zota
