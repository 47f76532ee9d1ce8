// Polynomial arithmetic and roots on coefficient vectors in increasing powers:
// p(x) = p0 + p1 x + ... + pd x^d. An array without data is the empty polynomial (no
// coefficients): it adds as zero, multiplies to the empty polynomial and has no roots.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/families.h"
#include "functions/values.h"
#include "numerics/linalg/polyroots.h"

namespace zota {

namespace {

struct Coefficients {
  const double* p = nullptr;
  int64_t n = 0;  // degree + 1

  double operator[](int64_t i) const { return i < n ? p[i] : 0.0; }
};

// A freed array is error 615; one that shows released storage has no coefficients.
Coefficients Polynomial(const EVALSTACKTYPE& entry) {
  const MATRIX* m = MATRIX::Check(static_cast<MATRIX*>(entry.address));
  Coefficients c;
  if (m->data != nullptr && m->ViewAlive()) {
    c.p = static_cast<const double*>(m->data);
    c.n = m->count;
  }
  return c;
}

void AddOrSubtract(EVALSTACKTYPE* result, Coefficients a, Coefficients b, double sign) {
  const int64_t n = std::max(a.n, b.n);
  double* r = SetVector<double>(result, kTypeVectorReal, n);
  for (int64_t i = 0; i < n; ++i) r[i] = a[i] + sign * b[i];
}

void Multiply(EVALSTACKTYPE* result, Coefficients a, Coefficients b) {
  const int64_t n = a.n > 0 && b.n > 0 ? a.n + b.n - 1 : 0;
  double* r = SetVector<double>(result, kTypeVectorReal, n);
  std::fill(r, r + n, 0.0);
  for (int64_t i = 0; i < a.n; ++i)
    for (int64_t j = 0; j < b.n; ++j) r[i + j] += a.p[i] * b.p[j];
}

// The power series a / b to the given number of terms, by the recursion
// r_l = (a_l - sum_{u=1..min(l, deg b)} r_{l-u} b_u) / b_0. Without a constant term in b
// the series does not exist: every term is missing.
void Divide(EVALSTACKTYPE* result, Coefficients a, Coefficients b, int64_t n) {
  int64_t terms = n > 0 ? (n < INT64_MAX ? n + 1 : n) : (b.n - 1) - (a.n - 1) + 1;
  if (terms < 0) error(msg::kArrayUnusable);
  double* r = SetVector<double>(result, kTypeVectorReal, terms);
  const bool exists = b.n > 0 && b.p[0] != 0;
  for (int64_t l = 0; l < terms; ++l) {
    if (!exists) {
      r[l] = missing;
      continue;
    }
    double s = a[l];
    for (int64_t u = 1; u <= std::min(l, b.n - 1); ++u) s -= r[l - u] * b.p[u];
    r[l] = s / b.p[0];
  }
}

// Horner's rule.
double Value(Coefficients p, double x) {
  double h = 0;
  for (int64_t i = p.n - 1; i >= 0; --i) h = h * x + p.p[i];
  return h;
}

// The roots by decreasing modulus; count receives their number (the degree, 0 for a
// constant or the empty polynomial).
const COMPLEX* Roots(Coefficients p, int64_t* count) {
  *count = std::max<int64_t>(p.n - 1, 0);
  if (*count == 0) return nullptr;
  // The root finder gets its own copy: the argument may be a variable of the program.
  double* copy = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(p.n), sizeof(double)));
  if (copy == nullptr) error(msg::kNoMemory, double(p.n) * double(sizeof(double)));
  std::memcpy(copy, p.p, size_t(p.n) * sizeof(double));
  POLYFULL full;
  full.coefficients = copy;
  full.degree = long(*count);
  const COMPLEX* roots = full.ComplexRoots(nullptr);
  if (full.unconverged > 0) warn(msg::kRootsNotSettled, full.unconverged, full.degree);
  return roots;
}

void RootFunction(EVALSTACKTYPE* result, int opcode, Coefficients p) {
  int64_t d = 0;
  const COMPLEX* roots = Roots(p, &d);
  if (opcode == kOpPolyCxRoots) {
    COMPLEX* r = SetVector<COMPLEX>(result, kTypeVectorComplex, d);
    if (d > 0) std::memcpy(r, roots, size_t(d) * sizeof(COMPLEX));
    return;
  }
  if (opcode == kOpPolyRoots) {
    const int64_t real = std::count_if(roots, roots + d, [](COMPLEX z) { return z.im == 0; });
    double* r = SetVector<double>(result, kTypeVectorReal, real);
    for (int64_t i = 0, k = 0; i < d; ++i)
      if (roots[i].im == 0) r[k++] = roots[i].re;
    return;
  }
  // The smallest root is the last of a list by decreasing modulus.
  if (d == 0) {
    SetReal(result, missing);
    return;
  }
  const COMPLEX z = roots[d - 1];
  SetReal(result, z.im == 0 ? std::fabs(z.re) : std::sqrt(z.re * z.re + z.im * z.im));
}

}  // namespace

void PolynomialFunctions(int opcode, EVALSTACKTYPE* args, int /*count*/) {
  const Coefficients a = Polynomial(args[0]);
  switch (opcode) {
    case kOpPolyAdd: AddOrSubtract(args, a, Polynomial(args[1]), 1.0); return;
    case kOpPolySub: AddOrSubtract(args, a, Polynomial(args[1]), -1.0); return;
    case kOpPolyMult: Multiply(args, a, Polynomial(args[1])); return;
    case kOpPolyDiv: Divide(args, a, Polynomial(args[1]), IntegerArgument(args[2])); return;
    case kOpPolyValue: SetReal(args, Value(a, RealArgument(args[1]))); return;
    default: RootFunction(args, opcode, a);
  }
}

BuiltinFamily PolynomialFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kPolyAdd, PolynomialFunctions},
      {op::kPolySub, PolynomialFunctions},
      {op::kPolyMult, PolynomialFunctions},
      {op::kPolyDiv, PolynomialFunctions},
      {op::kPolyValue, PolynomialFunctions},
      {op::kPolyCxRoots, PolynomialFunctions},
      {op::kPolyRoots, PolynomialFunctions},
      {op::kPolySmallestRoot, PolynomialFunctions},
  };
  return rows;
}

}  // namespace zota
