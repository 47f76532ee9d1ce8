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

void GroupInstruction() {
  auto* model = ParamObject<MODEL>(1);
  if (model == nullptr) ArgumentMissing("GROUP", "model");
  // The covariance matrix itself is not deleted: other variables may still show it.
  MODEL::Clear(model);
  for (long slot = 2; slot <= ParamCount(); ++slot) {
    void* item = ParamObject<void>(slot);
    if (item == nullptr) ArgumentMissing("GROUP", "formula/equation/model");
    auto* result = ParamResult<SERIES>(slot);
    if (result == SeriesNotGiven()) result = nullptr;
    switch (ParamType(slot)) {
      case kTypeEquation:
        model->AddEquation(-1, static_cast<EQUATION*>(item), result);
        break;
      case kTypeModel:
        model->Combine(static_cast<MODEL*>(item));
        break;
      default:
        model->AddFormula(static_cast<FRML*>(item), result);
        break;
    }
  }
  if (OptionGiven(kGroupOptCv)) {
    auto* cv = OptionObject<MATRIX>(kGroupOptCv);
    if (cv != nullptr) model->SetVCV(MATRIX::Check(cv));
  }
}

}  // namespace zota
