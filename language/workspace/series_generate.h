// Series generation and views: formulas evaluated entry by entry into arrays of values (and
// the sample masks their values imply), and a series shown as a vector.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "language/code/evalstack.h"
#include "language/code/rpn_code.h"

namespace zota {

class SERIES;
class MATRIX;

// What formula evaluation asks of the expression evaluator, which installs it. evaluateRPN
// runs a compiled expression block at the entry evaltime and returns the result's type
// code (0: no value); result then gives the entry holding the value.
struct FormulaEvaluator {
  ETYPECODE (*evaluateRPN)(int64_t* code);
  const EVALSTACKTYPE* (*result)();
};
extern FormulaEvaluator formulaEvaluator;

// Prepares a stored formula for evaluation on its own (mode 2, its formula-literal cell made
// a no-op). FALSE when the formula is only a reference to a procedure argument that was not
// supplied, which counts as no formula.
LOGICAL FormulaPrepare(int64_t* code);
// Evaluates a prepared formula at entry t: the result's type code (0: no value) and, for a
// number, its value as a double.
ETYPECODE FormulaValueAt(int64_t* code, int64_t t, double* value);

// Keeps evaltime for a scope, so that an error thrown from an evaluation restores it too.
class EvalTimeScope {
 public:
  EvalTimeScope();
  ~EvalTimeScope();
  EvalTimeScope(const EvalTimeScope&) = delete;
  EvalTimeScope& operator=(const EvalTimeScope&) = delete;

 private:
  int64_t saved_;
};

// How generated values restrict the sample.
enum SMPLFIX : int16_t {
  kSmplNoScreen = 0,
  kSmplDropMissing = 1,
  kSmplDropNegative = 2,     // missing or below 0
  kSmplDropNonPositive = 3,  // missing, 0 or below 0
};

// The formula's values over the range in a temporary array addressed by entry, or null when
// there is no formula or it yields no value. Entries failing the screen are cleared in the
// range's sample mask, which is made when the range has none.
double* SeriesGenerateFromFRML(RANGEINFO* range, int64_t* code, int16_t smplfix);
// A temporary VECTOR[REAL] named like the series that shows its values over their span
// (writing the vector writes the series). Error 510 when the series has no data.
MATRIX* SeriesToVector(SERIES* series);
// Error detail: "Error was evaluating entry %ld" with the entry held at the address.
void SeriesEntryDetail(void* entryAddress);

}  // namespace zota
