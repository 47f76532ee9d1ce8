// Scalar operators of the language: the REAL comparison and logic tables with their
// missing-value rules, INTEGER arithmetic, comparisons and power, COMPLEX arithmetic, and
// STRING concatenation and comparison.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/eval/internal.h"
#include "language/code/rpn_code.h"
#include "language/workspace/string_object.h"
#include "language/types/type_table.h"
#include "numerics/linalg/complex.h"
#include "platform/cut_texts.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {

EvalStack& Stack() { return EvalCurrentStack(); }

// The two operands of a binary operator; the depth drops to the first, which gets the result.
struct Operands {
  EVALSTACKTYPE* a;
  EVALSTACKTYPE* b;
};
Operands PopBinary() {
  EvalStack& s = Stack();
  s.depth -= 1;
  return {&s.entries[s.depth], &s.entries[s.depth + 1]};
}

double Truth(bool x) { return x ? 1.0 : 0.0; }

}  // namespace

// The missing operand tests of a power have been added: pow() gives 1 for NA^0 and 1^NA,
// which would turn a missing observation into a value.
double RealPower(double a, double b) {
  if (IsMissing(a) || IsMissing(b)) return missing;
  return std::pow(a, b);
}

// The tables of the language's REAL comparisons and logical operators: what both operands
// missing, one missing and neither missing give.
double RealCompare(int opcode, double a, double b) {
  const bool ma = IsMissing(a), mb = IsMissing(b);
  const bool both = ma && mb, one = ma != mb;
  switch (opcode) {
    case op::kEqualReals: return both ? 1.0 : one ? 0.0 : Truth(a == b);
    case op::kNotEqualReals: return both ? 0.0 : one ? 1.0 : Truth(a != b);
    case op::kGreaterEqualReals: return both ? 1.0 : one ? missing : Truth(a >= b);
    case op::kLessEqualReals: return both ? 1.0 : one ? missing : Truth(a <= b);
    case op::kGreaterReals: return ma || mb ? missing : Truth(a > b);
    case op::kLessReals: return ma || mb ? missing : Truth(a < b);
    case op::kAndReals:
      if (both) return missing;
      if (one) return (ma ? b : a) == 0.0 ? 0.0 : missing;
      return Truth(a != 0.0 && b != 0.0);
    case op::kOrReals: return ma || mb ? missing : Truth(a != 0.0 || b != 0.0);
    case op::kXorReals: return ma || mb ? missing : Truth((a != 0.0) != (b != 0.0));
    case op::kNotReal: return ma ? missing : Truth(a == 0.0);
    default: OurBad(__FILE__, __LINE__);
  }
}

void IntegerOverflow() { error(msg::kIntegerOverflow); }

int64_t IntegerDivide(int64_t a, int64_t b) {
  if (b == 0) {
    warn(msg::kIntegerDivisionByZero);
    return 0;
  }
  if (b == -1) return IntegerSub(0, a);  // INT64_MIN / -1 overflows like the others
  return a / b;
}

namespace {

// INTEGER power: computed in double precision; a following INTEGER-to-REAL conversion is
// consumed and the REAL power kept, else the power is moved 1e-12 away from zero (so that
// 10**2 computed as 99.99999999 still gives 100) and truncated.
void IntegerPower(EVALSTACKTYPE* a, const EVALSTACKTYPE* b) {
  const double p = std::pow(double(a->integer), double(b->integer));
  if (evalState.code != nullptr && RpnOpcode(*evalState.code) == kCvIntegerToReal) {
    evalState.code++;
    a->type = kTypeReal;
    a->real = p;
    return;
  }
  const double moved = p >= 0.0 ? p + 1e-12 : p - 1e-12;
  // Out of the 64-bit range the power overflows as a sum or product would.
  if (std::isnan(moved)) {
    a->integer = 0;
  } else if (!(moved < 9.2233720368547758e18) || !(moved >= -9.2233720368547758e18)) {
    IntegerOverflow();
  } else {
    a->integer = int64_t(moved);
  }
}

}  // namespace

void EvalIntegerOperator(int opcode) {
  EvalStack& s = Stack();
  if (opcode == op::kNotInteger) {
    EVALSTACKTYPE& t = s.entries[s.depth];
    t.integer = t.integer == 0 ? 1 : 0;
    return;
  }
  auto [a, b] = PopBinary();
  const int64_t x = a->integer, y = b->integer;
  a->type = kTypeInteger;
  switch (opcode) {
    case op::kDivideIntegers: a->integer = IntegerDivide(x, y); return;
    case op::kPowerIntegers: IntegerPower(a, b); return;
    case op::kEqualIntegers: a->integer = x == y; return;
    case op::kNotEqualIntegers: a->integer = x != y; return;
    case op::kGreaterEqualIntegers: a->integer = x >= y; return;
    case op::kLessEqualIntegers: a->integer = x <= y; return;
    case op::kGreaterIntegers: a->integer = x > y; return;
    case op::kLessIntegers: a->integer = x < y; return;
    case op::kAndIntegers: a->integer = x != 0 && y != 0; return;
    case op::kOrIntegers: a->integer = x != 0 || y != 0; return;
    case op::kXorIntegers: a->integer = (x != 0) != (y != 0); return;
    default: OurBad(__FILE__, __LINE__);
  }
}

namespace {

bool IsMissingComplex(COMPLEX z) { return IsMissing(z.re) || IsMissing(z.im); }
COMPLEX MissingComplex() { return {missing, missing}; }

// A COMPLEX operand: REAL operands of the mixed products count as real numbers.
COMPLEX ComplexOf(const EVALSTACKTYPE* e) {
  if (e->type == kTypeReal) return IsMissing(e->real) ? MissingComplex() : COMPLEX{e->real, 0.0};
  return e->complex;
}

COMPLEX ComplexBinary(int opcode, COMPLEX x, COMPLEX y) {
  if (IsMissingComplex(x) || IsMissingComplex(y)) return MissingComplex();
  switch (opcode) {
    case op::kAddComplexes: return cx::Add(x, y);
    case op::kSubtractComplexes: return cx::Sub(x, y);
    case op::kMultiplyRealComplex: case op::kMultiplyComplexReal: case op::kMultiplyComplexes: return cx::Mul(x, y);
    case op::kDivideComplexes: return cx::IsZero(y) ? MissingComplex() : cx::Div(x, y);
    case op::kPowerComplexes: return cxpower(x, y);
    default: OurBad(__FILE__, __LINE__);
  }
}

}  // namespace

// COMPLEX operators; a missing part in an operand makes the result missing, and so does a
// zero divisor. Comparisons give INTEGER 1 or 0 (two missing values count as equal).
void EvalComplexOperator(int opcode) {
  EvalStack& s = Stack();
  if (opcode == op::kNegateComplex) {
    EVALSTACKTYPE& t = s.entries[s.depth];
    if (!IsMissingComplex(t.complex)) t.complex = {-t.complex.re, -t.complex.im};
    return;
  }
  auto [a, b] = PopBinary();
  const COMPLEX x = ComplexOf(a), y = ComplexOf(b);
  if (opcode == op::kEqualComplexes || opcode == op::kNotEqualComplexes) {
    const bool mx = IsMissingComplex(x), my = IsMissingComplex(y);
    const bool equal = mx || my ? mx == my : x.re == y.re && x.im == y.im;
    a->type = kTypeInteger;
    a->integer = opcode == op::kEqualComplexes ? equal : !equal;
    return;
  }
  a->type = kTypeComplex;
  a->complex = ComplexBinary(opcode, x, y);
}

char* EvalTempText() {
  char* text = static_cast<char*>(OurTemp(STRING::kBytes));
  text[0] = 0;
  return text;
}

void EvalCopyText(char* to, const char* from) {
  if (from == nullptr) from = "";
  const size_t n = strnlen(from, STRING::kBytes - 1);
  std::memmove(to, from, n);
  to[n] = 0;
}

namespace {

// Byte by byte with bytes taken as signed, case-sensitive, a text before every longer text
// it begins: the order the language sorts texts in.
int TextCompare(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  for (size_t i = 0; i < STRING::kBytes; ++i) {
    const auto x = static_cast<signed char>(a[i]), y = static_cast<signed char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

// Concatenation into a new text, cut at 255 characters; the operands are left as they are
// (they may be variables' own texts).
char* Concatenate(const char* a, const char* b) {
  char* out = EvalTempText();
  EvalCopyText(out, a);
  const size_t n = std::strlen(out);
  const size_t room = STRING::kBytes - 1 - n;
  const size_t m = strnlen(b != nullptr ? b : "", room);
  if (m > 0) std::memcpy(out + n, b, m);
  out[n + m] = 0;
  if (m == room && b != nullptr && b[m] != 0) NoteCutText(out, n + m);
  return out;
}

}  // namespace

void EvalStringOperator(int opcode) {
  auto [a, b] = PopBinary();
  const char* x = static_cast<const char*>(a->address);
  if (opcode == op::kAppendInteger || opcode == op::kJoinStrings) {
    char number[32];
    const char* y = static_cast<const char*>(b->address);
    if (opcode == op::kAppendInteger) {
      std::snprintf(number, sizeof number, "%" PRId64, b->integer);
      y = number;
    }
    a->type = kTypeString;
    a->address = Concatenate(x, y);
    return;
  }
  const int c = TextCompare(x, static_cast<const char*>(b->address));
  a->type = kTypeInteger;
  switch (opcode) {
    case op::kEqualStrings: a->integer = c == 0; return;
    case op::kNotEqualStrings: a->integer = c != 0; return;
    case op::kGreaterEqualStrings: a->integer = c >= 0; return;
    case op::kLessEqualStrings: a->integer = c <= 0; return;
    case op::kGreaterStrings: a->integer = c > 0; return;
    case op::kLessStrings: a->integer = c < 0; return;
    default: OurBad(__FILE__, __LINE__);
  }
}

// Compound assignments: the lower entry holds the variable's address, the top the value;
// the variable is updated by the operator's own rule and the result is its new value.
void EvalCompoundAssignment(int opcode) {
  auto [a, b] = PopBinary();
  void* target = a->address;
  if (target == nullptr) error(msg::kStoreNullAddress);
  const int which = (opcode - op::kAddAssignInteger) / 3;  // 0 +=, 1 -=, 2 *=, 3 /=
  switch ((opcode - op::kAddAssignInteger) % 3) {
    case 0: {
      int64_t v;
      std::memcpy(&v, target, sizeof v);
      const int64_t y = b->integer;
      v = which == 0 ? IntegerAdd(v, y) : which == 1 ? IntegerSub(v, y)
          : which == 2 ? IntegerMul(v, y) : IntegerDivide(v, y);
      std::memcpy(target, &v, sizeof v);
      a->type = kTypeInteger;
      a->integer = v;
      return;
    }
    case 1: {
      double v;
      std::memcpy(&v, target, sizeof v);
      const double y = b->real;
      v = which == 0 ? RealAdd(v, y) : which == 1 ? RealSub(v, y)
          : which == 2 ? RealMul(v, y) : RealDiv(v, y);
      std::memcpy(target, &v, sizeof v);
      a->type = kTypeReal;
      a->real = v;
      return;
    }
    default: {
      COMPLEX v;
      std::memcpy(&v, target, sizeof v);
      static constexpr int kOps[4] = {op::kAddComplexes, op::kSubtractComplexes,
                                     op::kMultiplyComplexes, op::kDivideComplexes};
      v = ComplexBinary(kOps[which], v, ComplexOf(b));
      std::memcpy(target, &v, sizeof v);
      a->type = kTypeComplex;
      a->complex = v;
      return;
    }
  }
}

}  // namespace zota
