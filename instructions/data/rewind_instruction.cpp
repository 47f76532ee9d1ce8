// REWIND: moves a unit back to its beginning, keeping its status bits.
#include "base/messages.h"
#include "base/unit_manager.h"
#include "instructions/data/unit_instructions.h"
#include "language/frontend/handler_args.h"

namespace zota {

namespace {
}  // namespace

void RewindInstruction() {
  if (!ParamGiven(1)) return;
  UNIT* unit = TheUnits().Manager->Lookup(ParamText(1), 0);
  if ((unit->flags & kAccessFixed) != 0) error(msg::kUnitIsDevice, unit->name, "REWIND");
  UNIT* target = unit->Resolved();
  if (target->device != nullptr) target->device->Rewind();
  const ACCESSCODE flags = unit->flags;
  unit->UnitReset();
  unit->flags = flags;
}

}  // namespace zota
