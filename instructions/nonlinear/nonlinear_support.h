// What the nonlinear estimation instructions share: the entry switch they hold while they
// evaluate formulas, their formula options and per-point checks, iteration limits, and the
// constraint values in the form the constrained step wants.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/workspace/series_generate.h"
#include "numerics/optimisers/optimiser_record.h"
#include "numerics/optimisers/parameter_binding.h"

namespace zota {

// SeriesTFunction and the entry T are the instruction's while it runs, and restored on every
// exit, an error included.
class SeriesTScope {
 public:
  SeriesTScope();
  ~SeriesTScope();
  SeriesTScope(const SeriesTScope&) = delete;
  SeriesTScope& operator=(const SeriesTScope&) = delete;

 private:
  int16_t saved_;
  EvalTimeScope time_;
};

// A formula option prepared for evaluation; null when not given or no formula.
int64_t* PreparedFormulaOption(int slot);
// A scalar formula's value at the entry (kEntryNotGiven: where T stands); NA when it has none.
double ScalarFormulaValue(int64_t* code, int64_t entry);
// The checks of a point at the range's first entry: ONLYIF exactly zero or REJECT non-zero
// or NA fail it; STARTUP runs between them. Null codes are not given.
bool PointPassesChecks(int64_t* only, int64_t* startup, int64_t* reject, int64_t first);
// Iteration limits are 16-bit counts: larger values clamp rather than wrap; a negative one
// is refused (1502, naming the option name).
int64_t IterationLimit(int slot, int64_t fallback, const char* name);
// NLPAR's settings with an instruction's TRACE, ITERS (100 by default), SUBITERS and CVCRIT
// options over them; a slot below 0 is an option the instruction does not have.
NONLINSETTINGS OptimiserOptions(int trace, int iters, int subiters, int cvcrit);
// The set's constraint elements as equalities c = 0 (sense 0) and inequalities c <= 0
// (sense 1), at the values last stored.
void NonlinConstraintValues(NLPARMWORKINGINFO* parms, double* c, int16_t* sense);

}  // namespace zota
