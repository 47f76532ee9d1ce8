// Complex scalars of the expression language: building a complex number and taking it
// apart, the principal exponential, logarithm and square root, conjugate and argument,
// points on the unit circle, and the transform length for frequency-domain work.
#include <cmath>
#include <complex>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/scalar.h"
#include "language/tables/function_opcodes.h"
#include "numerics/linalg/complex.h"

namespace zota {

namespace {

bool IsMissingComplex(COMPLEX z) { return IsMissing(z.re) || IsMissing(z.im); }

COMPLEX FromStd(std::complex<double> z) { return COMPLEX{z.real(), z.imag()}; }

COMPLEX ComplexValue(int opcode, COMPLEX z) {
  const std::complex<double> w(z.re, z.im);
  switch (opcode) {
    case op::kCExp: return FromStd(std::exp(w));
    case op::kCLog: return cx::IsZero(z) ? COMPLEX{missing, missing} : FromStd(std::log(w));
    case op::kCSqrt: return FromStd(std::sqrt(w));
    case op::kConjg: return COMPLEX{z.re, -z.im};
    default: OurBad(__FILE__, __LINE__);
  }
}

// Functions of one COMPLEX: real results for the parts, modulus and argument.
void ComplexHandler(int opcode, EVALSTACKTYPE* args, int) {
  const COMPLEX z = ComplexArgument(args[0]);
  const bool na = IsMissingComplex(z);
  switch (opcode) {
    case op::kReal: return PutReal(args, na ? missing : z.re);
    case op::kImag: return PutReal(args, na ? missing : z.im);
    case op::kCAbs: return PutReal(args, na ? missing : cx::Abs(z));
    case op::kArg: return PutReal(args, na ? missing : std::atan2(z.im, z.re));
    default: break;
  }
  PutComplex(args, na ? COMPLEX{missing, missing} : ComplexValue(opcode, z));
}

void CmplxHandler(int, EVALSTACKTYPE* args, int) {
  PutComplex(args, COMPLEX{RealArgument(args[0]), RealArgument(args[1])});
}

// e^(ix) and e^(2 pi i j/n): the point of the unit circle at angle x, and at the j-th of
// n equal steps round it.
void UnitHandler(int opcode, EVALSTACKTYPE* args, int) {
  double angle;
  if (opcode == op::kUnit) {
    angle = RealArgument(args[0]);
    if (IsMissing(angle)) return PutComplex(args, COMPLEX{missing, missing});
  } else {
    const int64_t j = IntegerArgument(args[0]), n = IntegerArgument(args[1]);
    if (n == 0) return PutComplex(args, COMPLEX{missing, missing});
    // Reduce first so that large j keep their accuracy.
    const int64_t r = n == -1 ? 0 : j % n;  // -1 would overflow the most negative j
    angle = 2 * M_PI * double(r) / double(n);
  }
  PutComplex(args, COMPLEX{std::cos(angle), std::sin(angle)});
}

// %ZLAG(k, w): the lag operator L^k at frequency w, the transfer function exp(-i k w).
void ZLagHandler(int, EVALSTACKTYPE* args, int) {
  const int64_t k = IntegerArgument(args[0]);
  const double w = RealArgument(args[1]);
  if (IsMissing(w)) return PutComplex(args, COMPLEX{missing, missing});
  const double angle = -double(k) * w;
  PutComplex(args, COMPLEX{std::cos(angle), std::sin(angle)});
}

// The transform length for a series of n entries: the smallest power of two that holds
// 2n, so that the transform's circular products do not wrap the data onto itself.
void FreqSizeHandler(int, EVALSTACKTYPE* args, int) {
  const int64_t n = IntegerArgument(args[0]);
  if (n <= 0) return SetInteger(args, 0);
  int64_t size = 1;
  while (size / 2 < n && size < (int64_t(1) << 62)) size <<= 1;
  SetInteger(args, size);
}

}  // namespace

BuiltinFamily ComplexFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kCmplx, CmplxHandler},
      {op::kReal, ComplexHandler},
      {op::kImag, ComplexHandler},
      {op::kCExp, ComplexHandler},
      {op::kCLog, ComplexHandler},
      {op::kCAbs, ComplexHandler},
      {op::kCSqrt, ComplexHandler},
      {op::kConjg, ComplexHandler},
      {op::kArg, ComplexHandler},
      {op::kUnit, UnitHandler},
      {op::kUnit2, UnitHandler},
      {op::kFreqSize, FreqSizeHandler},
      {op::kZlag, ZLagHandler},
  };
  return rows;
}

}  // namespace zota
