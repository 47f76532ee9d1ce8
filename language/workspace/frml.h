// FRML: a named compiled expression evaluated at an entry T. It carries the single-equation
// companions (dependent series, residuals, variance, identity flag) of Univariate; the code
// is one expression block kept in a growable array of 8-byte words.
#pragma once

#include <cstdint>

#include "base/memhandle.h"
#include "base/object.h"
#include "base/types.h"
#include "language/workspace/univariate.h"
#include "reports/regression_info.h"
#include "language/workspace/variable_factory.h"

namespace zota {

class SERIES;
class MATRIX;

class FRML : public Univariate {
 public:
  EMemoryHandle* code = nullptr;  // the expression block; null until first defined
  int16_t fixed = 0;              // the FIX option of the definition
  int16_t local = 0;              // a LOCAL of a procedure
  // The element type of a formula whose code stores its value into a target it is given
  // (every type but REAL); 0 for REAL.
  ETYPECODE storedType = 0;
  int64_t scalarTarget[2] = {};   // the target of a scalar value, reused at every entry
  char name[kObjectNameBytes] = {};

  // An empty formula: permanent for -1, else temporary at the current level.
  static FRML* Create(MEMTYPE type);

  // The block, or null when the formula was never defined.
  int64_t* Code() const { return code != nullptr ? code->As<int64_t>() : nullptr; }
  // Replaces the code by a copy of the block (its word 0 is its length) and resets the
  // residuals to an empty REAL series.
  void Define(const int64_t* block);
  // Defines the formula as the sum of coefficients[i] x terms[i]. The coefficients are
  // written as constants, or (names) into the global REAL variables NAME1, NAME2, ... read
  // live, or (vector, which is redimensioned count x 1) into its elements. Error 904 for a
  // term without a series; the formula is left as it was.
  void FromLinear(int64_t count, const VARLAG* terms, const double* coefficients,
                  const char* names, MATRIX* vector);
  // The value at entry t as a stack entry's type and words; error 903 when never defined.
  ETYPECODE ValueAt(int64_t t, void* out16);

 protected:
  FRML() = default;
  void ReleaseStorage();
  void* TargetOf(ETYPECODE type);
};

class FRML_PERM : public FRML, public virtual EPermObject {
 public:
  FRML_PERM() = default;
  ~FRML_PERM() override;
};

class FRML_TEMP : public FRML, public virtual ETempObject {
 public:
  FRML_TEMP() = default;
};

}  // namespace zota
