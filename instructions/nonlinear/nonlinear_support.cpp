// Shared pieces of the nonlinear estimation instructions.
#include "instructions/nonlinear/nonlinear_support.h"

#include <algorithm>

#include "language/code/interpreter_state.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/range.h"

namespace zota {

SeriesTScope::SeriesTScope() : saved_(SeriesTFunction) { SeriesTFunction = 1; }
SeriesTScope::~SeriesTScope() { SeriesTFunction = saved_; }

int64_t* PreparedFormulaOption(int slot) {
  if (!OptionGiven(slot)) return nullptr;
  auto* code = OptionObject<int64_t>(slot);
  return code != nullptr && FormulaPrepare(code) ? code : nullptr;
}

double ScalarFormulaValue(int64_t* code, int64_t entry) {
  double value;
  return FormulaValueAt(code, entry, &value) == 0 ? missing : value;
}

bool PointPassesChecks(int64_t* only, int64_t* startup, int64_t* reject, int64_t first) {
  if (only != nullptr && ScalarFormulaValue(only, first) == 0) return false;
  if (startup != nullptr) ScalarFormulaValue(startup, first);
  if (reject != nullptr) {
    const double r = ScalarFormulaValue(reject, first);
    if (IsMissing(r) || r != 0) return false;
  }
  return true;
}

int64_t IterationLimit(int slot, int64_t fallback, const char* name) {
  if (!OptionGiven(slot)) return fallback;
  // A negative limit is no setting: refused, not read as 0.
  if (OptionInteger(slot) < 0) ArgumentOutOfRange(name, double(OptionInteger(slot)), ">=0");
  return std::min<int64_t>(OptionInteger(slot), 32767);
}

NONLINSETTINGS OptimiserOptions(int trace, int iters, int subiters, int cvcrit) {
  NONLINSETTINGS s = baseNonlin;
  if (trace >= 0) s.trace = int16_t(OptionInteger(trace) == 1);
  if (iters >= 0) s.iterLimit = IterationLimit(iters, 100, "ITERATIONS");
  if (subiters >= 0 && OptionGiven(subiters)) s.subiterations = int16_t(IterationLimit(subiters, 30, "SUBITERATIONS"));
  const double criterion = cvcrit >= 0 ? OptionReal(cvcrit, missing) : missing;
  if (cvcrit >= 0 && OptionGiven(cvcrit) && !IsMissing(criterion)) s.cvcrit = criterion;
  return s;
}

void NonlinConstraintValues(NLPARMWORKINGINFO* parms, double* c, int16_t* sense) {
  NLParmConstraintValues(parms, c, sense);
  for (int64_t j = 0; j < parms->nconstraints; ++j) {
    if (sense[j] > 0 && !IsMissing(c[j])) c[j] = -c[j];
    sense[j] = int16_t(sense[j] != 0);
  }
}

}  // namespace zota
