// The scalar built-in functions of three families (mathematics, distributions, complex
// numbers): the entry helpers their handlers share, and the value rules that the derivative
// evaluator must reproduce exactly.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/types.h"
#include "language/code/evalstack.h"
#include "functions/values.h"
#include "language/types/type_table.h"

namespace zota {


// Results are written into the first argument's entry (INTEGER ones by SetInteger of the
// shared readers and writers). Every non-finite REAL result is
// stored as the canonical NA: the missing test already counts infinities as missing, and
// a NaN payload outside the tested patterns would otherwise pass for a number.
inline void PutReal(EVALSTACKTYPE* e, double v) {
  e->type = kTypeReal;
  e->real = std::isfinite(v) ? v : missing;
}

// A COMPLEX with a missing part is missing as a whole.
inline void PutComplex(EVALSTACKTYPE* e, COMPLEX z) {
  e->type = kTypeComplex;
  if (std::isfinite(z.re) && std::isfinite(z.im)) {
    e->complex = z;
  } else {
    e->complex = COMPLEX{missing, missing};
  }
}

// For handlers whose arguments are all REAL.
inline bool AnyRealMissing(const EVALSTACKTYPE* args, int count) {
  for (int i = 0; i < count; i++)
    if (IsMissing(RealArgument(args[i]))) return true;
  return false;
}

// A COMPLEX argument; a number of the other types is taken as its real part.
inline COMPLEX ComplexArgument(const EVALSTACKTYPE& entry) {
  if (entry.type == kTypeComplex) return entry.complex;
  return COMPLEX{RealArgument(entry), 0.0};
}

}  // namespace zota
