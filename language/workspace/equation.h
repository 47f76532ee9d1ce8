// EQUATION: the language's linear equation: a dependent series, regressors (series at lags),
// one coefficient each, a variance, residuals, an identity flag and an optional linked
// formula. Permanent equations are numbered by their place in one global table, so a
// program may name an equation by its number.
#pragma once

#include <cstdint>

#include "base/memhandle.h"
#include "base/object.h"
#include "base/types.h"
#include "language/workspace/univariate.h"
#include "language/workspace/variable_factory.h"
#include "reports/regression_info.h"

namespace zota {

class FRML;
class MATRIX;

class EQUATION : public Univariate {
 public:
  VARLAG* regressors = nullptr;
  double* own = nullptr;          // the equation's own coefficients
  double* associated = nullptr;   // a VECTOR's values (ASSOCIATE(PER)); used instead of own
  MATRIX* associatedVector = nullptr;  // the VECTOR itself, re-checked on every use
  FRML* formula = nullptr;        // kept equal to the equation by EQUATION and ASSOCIATE
  int64_t number = 0;             // 1-based place in the table; 0 until entered
  int64_t capacity = 0;
  int64_t count = -1;             // -1: undefined
  int16_t shared = 0;             // regressors and coefficients are slices of an ALLOCATE block
  int16_t entered = 0;
  int16_t useAlternative = 0;     // walks cover alternativeCount instead of count
  int64_t alternativeCount = 0;
  int16_t local = 0;
  char name[kObjectNameBytes] = {};

  // Marker of an equation argument that was not given.
  static EQUATION* const kNotGiven;

  // A new undefined equation: permanent for -1, else temporary at the current level.
  static EQUATION* Create(MEMTYPE type);
  // Resets an existing equation in place (it keeps the arrays it held).
  static void Clear(void* equation);
  // Makes equations 1 to n exist, named "No Label(k)".
  static void GenerateHandles(int64_t n);
  // Equation k: null for 0, kNotGiven for -32766, error 801 for other negatives.
  static EQUATION* GetHandle(int64_t k);
  // Enters a permanent equation in the table, once.
  static void Enter(EQUATION* equation);
  // Moves equation k (1..TableLength()) to a new place at the end of the table and puts a
  // new undefined equation at k: whoever holds the old one by pointer keeps it.
  static void Relocate(int64_t k);
  // The table is rebuilt with the permanent storage.
  static void ForgetTable();
  static int64_t TableLength();

  // The coefficients in use; a vector given with ASSOCIATE(PER) that has since been made
  // shorter than the equation or lost its data is error 605 or 601.
  double* Coefficients() const;
  int64_t CoefficientCount() const { return useAlternative != 0 ? alternativeCount : count; }

  // Sizes the equation for n regressors (n < 0 marks it undefined); new slots hold missing
  // coefficients, and 10 spare slots are kept.
  void Write(int64_t n);
  // Takes slots regressor and coefficient slots of storage it does not own (ALLOCATE's
  // blocks), keeping its form and coefficients when they fit; an equation whose form does
  // not fit keeps its own storage and returns false.
  bool ShareStorage(VARLAG* slotRegressors, double* slotCoefficients, int64_t slots);
  // Error 803 when undefined; with check, error 804 when a coefficient used is missing,
  // infinite or not a number.
  void UseCheck(bool check) const;
  // Counts and (ascending) lags of the AR terms (on the dependent series) and the MA terms
  // (on the moving-average series). The lag arrays are temporary; null pointers are skipped.
  void ARMAInfo(int64_t* ar, int64_t* ma, int64_t** arLags, int64_t** maLags) const;
  // Defines the target from the last regression; error 1401 when there is none usable.
  static EQUATION* FromRegression(EQUATION* target);
  void CopyFrom(const EQUATION* source);
  // The listing of the equation, through the report tables.
  void Report() const;

 protected:
  EQUATION() = default;
  void ReleaseArrays();
};

// Defines the equation from a regression record: its regressor table, coefficients,
// dependent series, SEESQ as the variance, and the residuals (addressed by entry) over the
// record's range. Nothing happens without an equation (null or not given).
void RegressionDefineEquation(const REGRESSIONINFO* record, EQUATION* equation,
                              const double* residuals);

class EQUATION_PERM : public EQUATION, public virtual EPermObject {
 public:
  EQUATION_PERM() = default;
  ~EQUATION_PERM() override;
};

class EQUATION_TEMP : public EQUATION, public virtual ETempObject {
 public:
  EQUATION_TEMP() = default;
};

}  // namespace zota
