// CHANGE: makes the first unit stand for the second until changed again.
#include "base/messages.h"
#include "base/unit_manager.h"
#include "instructions/data/unit_instructions.h"
#include "language/frontend/handler_args.h"

namespace zota {

namespace {
constexpr int kMsgIncomplete = 303;
constexpr int kMsgNoUnit = 1804;
}  // namespace

void ChangeInstruction() {
  if (!ParamGiven(1) || !ParamGiven(2)) error(kMsgIncomplete, "CHANGE  new unit  old unit");
  const char* target = ParamText(2);
  if (Manager->Lookup(target, 3) == nullptr) error(kMsgNoUnit, target);
  Manager->CreateAlias(ParamText(1), target, TRUE);
  StandardUnitsRefresh();
}

}  // namespace zota
