// CHANGE: makes the first unit stand for the second until changed again.
#include "base/messages.h"
#include "base/unit_manager.h"
#include "instructions/data/unit_instructions.h"
#include "language/frontend/handler_args.h"

namespace zota {

namespace {
}  // namespace

void ChangeInstruction() {
  if (!ParamGiven(1) || !ParamGiven(2)) error(msg::kIncompleteInstruction, "CHANGE  new unit  old unit");
  const char* target = ParamText(2);
  if (TheUnits().Manager->Lookup(target, 3) == nullptr) error(msg::kNoUnitNamed, target);
  TheUnits().Manager->CreateAlias(ParamText(1), target, TRUE);
  StandardUnitsRefresh();
}

}  // namespace zota
