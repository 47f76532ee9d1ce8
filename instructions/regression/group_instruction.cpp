// GROUP empties a model and fills it from a list of equations, formulas and models, each
// with the series that is to receive its results, and attaches a covariance matrix (CV).
#include "instructions/regression/group_instruction.h"

#include "base/messages.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

// The series an item's results go to; null when none was given.
SERIES* ResultSeries(long slot) {
  auto* result = ParamResult<SERIES>(slot);
  return result == SeriesNotGiven() ? nullptr : result;
}

// Adds the run of equations that starts at slot, "A TO B" ranges expanded (an equation a
// range produces has no result series), and returns the run's last slot.
long AddEquations(MODEL* model, long slot) {
  long last = slot;
  while (last < ParamCount() && ParamType(last + 1) == kTypeEquation) {
    ++last;
    if (ParamObject<void>(last) == nullptr) ArgumentMissing("GROUP", "formula/equation/model");
  }
  EQUATION** equations = nullptr;
  long* from = nullptr;
  const long n = ParamEquationsFrom(slot, last - slot + 1, &equations, &from);
  for (long i = 0; i < n; ++i)
    model->AddEquation(-1, equations[i], from[i] >= 0 ? ResultSeries(slot + from[i]) : nullptr);
  return last;
}

}  // namespace

void GroupInstruction() {
  auto* model = ParamObject<MODEL>(1);
  if (model == nullptr) ArgumentMissing("GROUP", "model");
  // The covariance matrix itself is not deleted: other variables may still show it.
  MODEL::Clear(model);
  for (long slot = 2; slot <= ParamCount(); ++slot) {
    void* item = ParamObject<void>(slot);
    if (item == nullptr) ArgumentMissing("GROUP", "formula/equation/model");
    switch (ParamType(slot)) {
      case kTypeEquation:
        slot = AddEquations(model, slot);
        break;
      case kTypeModel:
        model->Combine(static_cast<MODEL*>(item));
        break;
      default:
        model->AddFormula(static_cast<FRML*>(item), ResultSeries(slot));
        break;
    }
  }
  if (OptionGiven(kGroupOptCv)) {
    auto* cv = OptionObject<MATRIX>(kGroupOptCv);
    if (cv != nullptr) model->SetVCV(MATRIX::Check(cv));
  }
}

}  // namespace zota
