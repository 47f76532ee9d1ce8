// CLOSE: closes a unit and forgets its file; output bound to it goes back to the screen.
#include "base/unit_manager.h"
#include "instructions/data/unit_instructions.h"
#include "language/frontend/handler_args.h"

namespace zota {

void CloseInstruction() {
  if (!ParamGiven(1)) return;
  UNIT* unit = TheUnits().Manager->Lookup(ParamText(1), 0);
  unit->UnitClose();
  unit->resourceName[0] = '\0';
  StandardUnitsRefresh();
}

}  // namespace zota
