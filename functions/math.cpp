// Scalar mathematics of the expression language: conversions, elementary and trigonometric
// functions, whole-number arithmetic, the clock and version, rounding, validity tests and
// the financial formulas. Each handler writes its result into the first argument's entry.
//
// How a built-in is registered (every family file ends the same way): functions.tbl gives
// each built-in a row, and the row's position its opcode, generated as op::k<Name> from the
// row's second column. The family's table at the end of the file names one opcode a row,
// {op::kName, Handler}, never a number and never a range of opcodes: a row added anywhere in
// functions.tbl renumbers the opcodes after it, and only the generated names follow.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/scalar.h"
#include "language/tables/function_opcodes.h"
#include "language/workspace/matrix.h"

namespace zota {

namespace {

// The program's version as %ZOTAVERSION reports it.
constexpr double kZotaVersion = 0.1;

// FIX truncates toward zero; a missing value gives 0 and a value beyond the 64-bit range
// the nearest end of it (a plain conversion would be undefined there).
int64_t FixValue(double x) {
  if (IsMissing(x) || std::isnan(x)) return 0;
  if (x >= 0x1p63) return INT64_MAX;
  if (x < -0x1p63) return INT64_MIN;
  return int64_t(std::trunc(x));
}

void FloatFixHandler(int opcode, EVALSTACKTYPE* args, int) {
  if (opcode == op::kFloat) {
    PutReal(args, double(IntegerArgument(args[0])));
  } else {
    SetInteger(args, FixValue(RealArgument(args[0])));
  }
}

// 15 significant digits: the digits a double carries reliably, so the noise that binary
// arithmetic leaves in the last bits (0.1 + 0.2) is dropped.
double NoPrecision(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", x);
  return std::strtod(text, nullptr);
}

double RealUnaryValue(int opcode, double x) {
  switch (opcode) {
    case op::kSin: return std::sin(x);
    case op::kCos: return std::cos(x);
    case op::kTan: return std::tan(x);
    case op::kLog: return x > 0 ? std::log(x) : missing;
    case op::kExp: return std::exp(x);
    case op::kAbs: return std::fabs(x);
    case op::kSqrt: return x >= 0 ? std::sqrt(x) : missing;
    case op::kSign: return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    case op::kCot: return 1.0 / std::tan(x);
    case op::kSec: return 1.0 / std::cos(x);
    case op::kCsc: return 1.0 / std::sin(x);
    case op::kAcos: return std::fabs(x) <= 1 ? std::acos(x) : missing;
    case op::kAsin: return std::fabs(x) <= 1 ? std::asin(x) : missing;
    case op::kAtan: return std::atan(x);
    case op::kCosh: return std::cosh(x);
    case op::kSinh: return std::sinh(x);
    case op::kTanh: return std::tanh(x);
    case op::kCm: return x / 2.54;
    case op::kFrac: return x - std::trunc(x);
    case op::kNoPrec: return NoPrecision(x);
    case op::kPlusReal: return x > 0 ? x : 0.0;   // the positive part, as for arrays
    case op::kMinusReal: return x < 0 ? x : 0.0;  // the negative part
    default: OurBad(__FILE__, __LINE__);
  }
}

void RealUnaryHandler(int opcode, EVALSTACKTYPE* args, int) {
  const double x = RealArgument(args[0]);
  PutReal(args, IsMissing(x) ? missing : RealUnaryValue(opcode, x));
}

// Box-Cox transformation (Box and Cox 1964): (x^lambda - 1)/lambda, ln x at lambda = 0.
double BoxCox(double x, double lambda) {
  if (lambda == 0) return x > 0 ? std::log(x) : missing;
  return (std::pow(x, lambda) - 1) / lambda;
}

void RealPairHandler(int opcode, EVALSTACKTYPE* args, int) {
  const double a = RealArgument(args[0]), b = RealArgument(args[1]);
  if (AnyRealMissing(args, 2)) return PutReal(args, missing);
  switch (opcode) {
    case op::kTSign: return PutReal(args, b >= 0 ? std::fabs(a) : -std::fabs(a));
    case op::kMax: return PutReal(args, a >= b ? a : b);
    case op::kMin: return PutReal(args, a <= b ? a : b);
    case op::kBoxCox: return PutReal(args, BoxCox(a, b));
    default: OurBad(__FILE__, __LINE__);
  }
}

// Whole-number division truncating toward zero, as the INTEGER "/" does: a zero divisor
// warns 1511 and gives 0. The one overflowing quotient (the most negative number by -1)
// wraps instead of trapping.
int64_t IntegerDivide(int64_t a, int64_t b, bool remainder) {
  if (b == 0) {
    warn(msg::kIntegerDivisionByZero);
    return 0;
  }
  if (b == -1) return remainder ? 0 : int64_t(0 - uint64_t(a));
  return remainder ? a % b : a / b;
}

// Floor of (t - 1)/n in 128 bits, so that no t or n overflows.
__int128 PeriodIndex(int64_t t, int64_t n) {
  const __int128 u = __int128(t) - 1;
  __int128 q = u / n;
  if ((u % n != 0) && ((u < 0) != (n < 0))) q -= 1;
  return q;
}

int64_t IntegerPairValue(int opcode, int64_t a, int64_t b) {
  switch (opcode) {
    case op::kIMax: return a >= b ? a : b;
    case op::kIMin: return a <= b ? a : b;
    case op::kIDiv: return IntegerDivide(a, b, false);
    case op::kMod: return IntegerDivide(a, b, true);
    case op::kClock:
    case op::kBlock:
      if (b == 0) {
        warn(msg::kIntegerDivisionByZero);
        return 0;
      }
      if (opcode == op::kBlock) return int64_t(PeriodIndex(a, b) + 1);
      return int64_t(__int128(a) - __int128(b) * PeriodIndex(a, b));
    default: OurBad(__FILE__, __LINE__);
  }
}

void IntegerHandler(int opcode, EVALSTACKTYPE* args, int) {
  if (opcode == op::kIAbs) {
    const int64_t a = IntegerArgument(args[0]);
    return SetInteger(args, a < 0 ? int64_t(0 - uint64_t(a)) : a);
  }
  SetInteger(args, IntegerPairValue(opcode, IntegerArgument(args[0]), IntegerArgument(args[1])));
}

void ProgramHandler(int opcode, EVALSTACKTYPE* args, int) {
  if (opcode == op::kVersion) return PutReal(args, kZotaVersion);
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  SetInteger(args, int64_t(used.tv_sec));
}

// Rounds to `digits` places after the decimal point (before it when negative), halves
// away from zero. Dividing by the exact power of ten keeps 2.5 and 0.125 exact.
double RoundTo(double x, int64_t digits) {
  if (digits >= 0) {
    const double scale = std::pow(10.0, double(digits));
    const double y = x * scale;
    if (!std::isfinite(y) || std::fabs(y) >= 0x1p52) return x;  // already whole there
    return std::round(y) / scale;
  }
  const double unit = std::pow(10.0, -double(digits));
  if (!std::isfinite(unit)) return std::copysign(0.0, x);
  return std::round(x / unit) * unit;
}

void RoundHandler(int, EVALSTACKTYPE* args, int) {
  const double x = RealArgument(args[0]);
  PutReal(args, IsMissing(x) ? missing : RoundTo(x, IntegerArgument(args[1])));
}

// 1 when the matrix has elements and none is missing.
double MatrixValid(MATRIX* m) {
  MATRIX::Check(m);
  if (!m->ViewAlive()) error(msg::kArrayUnusable);
  const int64_t n = m->Size();
  const double* x = static_cast<const double*>(m->data);
  if (n <= 0 || x == nullptr) return 0;
  for (int64_t i = 0; i < n; i++)
    if (IsMissing(x[i])) return 0;
  return 1;
}

void ValidHandler(int opcode, EVALSTACKTYPE* args, int) {
  if (opcode == op::kValidMatrix)
    return PutReal(args, MatrixValid(static_cast<MATRIX*>(args[0].address)));
  const double x = RealArgument(args[0]);
  if (opcode == op::kValid) return PutReal(args, IsMissing(x) ? 0.0 : 1.0);
  PutReal(args, x);  // %OVCHECK: SetReal turns overflows and invalid numbers into NA
}

// Present value of n payments P at the rate r per period, and the payment that repays P
// in n periods. At r = 0 the formulas' 0/0 is replaced by their limits P n and P/n.
void FinanceHandler(int opcode, EVALSTACKTYPE* args, int) {
  if (AnyRealMissing(args, 3)) return PutReal(args, missing);
  const double p = RealArgument(args[0]), r = RealArgument(args[1]), n = RealArgument(args[2]);
  const double g = std::pow(1 + r, -n);
  if (opcode == op::kAnnuity) return PutReal(args, r == 0 ? p * n : p * (1 - g) / r);
  PutReal(args, r == 0 ? p / n : r * p / (1 - g));
}

}  // namespace

BuiltinFamily MathFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kFloat, FloatFixHandler},
      {op::kFix, FloatFixHandler},
      {op::kSin, RealUnaryHandler},
      {op::kCos, RealUnaryHandler},
      {op::kTan, RealUnaryHandler},
      {op::kLog, RealUnaryHandler},
      {op::kExp, RealUnaryHandler},
      {op::kAbs, RealUnaryHandler},
      {op::kSqrt, RealUnaryHandler},
      {op::kSign, RealUnaryHandler},
      {op::kCm, RealUnaryHandler},
      {op::kFrac, RealUnaryHandler},
      {op::kNoPrec, RealUnaryHandler},
      {op::kPlusReal, RealUnaryHandler},
      {op::kMinusReal, RealUnaryHandler},
      {op::kCot, RealUnaryHandler},
      {op::kSec, RealUnaryHandler},
      {op::kCsc, RealUnaryHandler},
      {op::kAcos, RealUnaryHandler},
      {op::kAsin, RealUnaryHandler},
      {op::kAtan, RealUnaryHandler},
      {op::kCosh, RealUnaryHandler},
      {op::kSinh, RealUnaryHandler},
      {op::kTanh, RealUnaryHandler},
      {op::kTSign, RealPairHandler},
      {op::kMax, RealPairHandler},
      {op::kMin, RealPairHandler},
      {op::kBoxCox, RealPairHandler},
      {op::kClock, IntegerHandler},
      {op::kBlock, IntegerHandler},
      {op::kMod, IntegerHandler},
      {op::kIDiv, IntegerHandler},
      {op::kIMax, IntegerHandler},
      {op::kIMin, IntegerHandler},
      {op::kIAbs, IntegerHandler},
      {op::kCpuTime, ProgramHandler},
      {op::kVersion, ProgramHandler},
      {op::kRound, RoundHandler},
      {op::kValidMatrix, ValidHandler},
      {op::kValid, ValidHandler},
      {op::kOvCheck, ValidHandler},
      {op::kAnnuity, FinanceHandler},
      {op::kPayment, FinanceHandler},
  };
  return rows;
}

}  // namespace zota
