// MODEL: an ordered group of equations and formulas analysed together, each optionally
// paired with the series that receives its results, with an optional covariance matrix of
// the equations' errors and, for error-correction systems, the error-correction equations.
// A permanent model never refers to a temporary equation: it keeps a permanent copy.
#pragma once

#include <cstdint>

#include "base/object.h"
#include "base/types.h"
#include "language/workspace/range.h"
#include "language/workspace/univariate.h"
#include "language/workspace/variable_factory.h"

namespace zota {

class EQUATION;
class EQUATIONEDIT;
class FRML;
class MATRIX;
class SERIES;

struct MODELENTRY {
  Univariate* object;  // an EQUATION, or a FRML when formula != 0
  SERIES* result;     // the series receiving the entry's results, or null
  int16_t formula;
};

class MODEL : public virtual EObject {
 public:
  int64_t n = 0;
  int16_t entered = 0;
  int64_t number = 0;
  MODELENTRY* entries = nullptr;
  MATRIX* covariance = nullptr;  // SYMMETRIC[REAL] named "Model CV", or null
  int16_t ect = 0;               // an error-correction system
  int64_t ectCount = 0;
  EQUATION** ectEquations = nullptr;
  int64_t entryNumbers[2] = {kEntryNotGiven, kEntryNotGiven};
  int16_t local = 0;
  char name[kObjectNameBytes] = {};

  // An empty model: permanent for -1, else temporary at the current level.
  static MODEL* Create(MEMTYPE type);
  // Resets a model in place to the empty state (nothing it referred to is released).
  static void Clear(void* model);
  // Numbers a permanent model in the model table, once.
  static void Enter(MODEL* model);
  static void ForgetTable();

  EQUATION* EquationAt(int64_t i) const;
  // The number of coefficients entry i takes in the coefficient layout.
  int64_t EntrySize(int64_t i) const;

  // Replaces entry pos when it is one, else appends.
  void AddEquation(int64_t pos, EQUATION* equation, SERIES* result);
  void AddFormula(FRML* formula, SERIES* result);
  // Appends all of other's entries.
  void Combine(const MODEL* other);
  // The name of the series entry i explains, or "" (buffer of at least 17 bytes).
  void GetLabel(int64_t i, char* out) const;
  // A new temporary copy of entry i's equation; null for a formula or no entry.
  EQUATION* CopyEquation(int64_t i) const;
  MATRIX* GetCoeffs() const;
  // Takes a size x n matrix or the stacked coefficients; checked before anything is written.
  void SetCoeffs(const MATRIX* m);
  // A copy of the matrix becomes the covariance; null drops it (without deleting it).
  void SetVCV(const MATRIX* m);
  void Report() const;

  // Lag algebra (model_lag_algebra.cpp).
  int64_t LagDepth() const;
  MATRIX* LagSums() const;
  MATRIX* LagMatrix(int64_t k) const;
  MATRIX* AlphaMatrix() const;
  // The model in levels; the model itself when it has no error-correction terms.
  MODEL* SubstituteECTs();
  EQUATION** ExtractECTs() const;
  int64_t GenerateFullList(EQUATIONEDIT& builder, bool deps) const;
  MATRIX* Companion();
  // The largest eigenvalue modulus of the companion; missing when the companion is empty or
  // the eigenvalue iteration did not converge.
  double LargestRoot();

 protected:
  MODEL() = default;
  void ReplaceEntries(int64_t newCount);
  void Store(int64_t pos, const MODELENTRY& entry);
};

// The error-correction equation written as one combination, with its dependent moved to the
// right side when it is one of the m series.
EQUATION* ECTPullEquation(const EQUATION* equation, SERIES* const* series, int64_t m);

// An error-correction regressor as the estimation instructions describe it to ECTExtract.
struct ECTRECORD {
  void* data;            // kinds 1 and 3: one series by entry (double*); else double** arrays
  double* coefficients;  // count values
  int64_t count;
  int16_t* mask;         // sample flags, or null
  void* remap;           // entry remapping table, or null
  int32_t kind;          // 1 a difference, 3 a level (null data: the constant), else a combination
  double* work;          // count values, kept from the last entry the mask let through
};

// The value of error-correction regressor i of the table at entry t (p is not read).
double ECTExtract(long t, long i, double** p, void* table);

class MODEL_PERM : public MODEL, public virtual EPermObject {
 public:
  MODEL_PERM() = default;
  ~MODEL_PERM() override;
};

class MODEL_TEMP : public MODEL, public virtual ETempObject {
 public:
  MODEL_TEMP() = default;
};

}  // namespace zota
