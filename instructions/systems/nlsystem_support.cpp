// What NLSYSTEM and CVMODEL share: array-valued formulas (NLSYSTEM's vector formula,
// CVMODEL's matrices), the constraint values of a parameter set, and iteration limits.
#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "instructions/systems/nlsystem_instructions.h"
#include "language/code/rpn_code.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/handler_args.h"
#include "language/eval/evaluator.h"
#include "language/workspace/matrix.h"

namespace zota {

namespace {

class TempLevelScope {
 public:
  TempLevelScope() { EMemoryManager::PushTemp(0); }
  ~TempLevelScope() { EMemoryManager::PopTemp(); }
  TempLevelScope(const TempLevelScope&) = delete;
  TempLevelScope& operator=(const TempLevelScope&) = delete;
};

}  // namespace

int64_t ArrayFormulaValue(int64_t* code, double* out, int64_t capacity, int64_t* rows, int64_t* columns) {
  TempLevelScope level;
  // A plain run: in a level of its own the evaluator would free the array on return.
  code[kRpnMode] = kRpnModePlain;
  if (evaluateRPN(code) == 0) error(msg::kArrayUnusable);
  auto* m = static_cast<MATRIX*>(evalState.eStack->address);
  if (m == nullptr) error(msg::kArrayUnusable);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  if (rows != nullptr) *rows = m->rows;
  if (columns != nullptr) *columns = m->columns;
  const int64_t count = std::min(m->count, capacity);
  std::memcpy(out, m->data, sizeof(double) * size_t(std::max<int64_t>(count, 0)));
  return m->count;
}

void ConstraintsForStep(const NLPARMWORKINGINFO* parms, const double* b, double* c, int16_t* sense) {
  NLParmStore(parms, b);
  NLParmConstraintValues(parms, c, sense);
  for (int64_t j = 0; j < parms->nconstraints; ++j) {
    if (sense[j] > 0 && !IsMissing(c[j])) c[j] = -c[j];
    sense[j] = int16_t(sense[j] != 0);
  }
}

}  // namespace zota
