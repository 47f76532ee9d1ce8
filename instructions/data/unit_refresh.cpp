// The standard-unit refresh run after a unit binding changes.
#include "instructions/data/unit_instructions.h"

#include "base/filetype.h"
#include "base/fmt.h"
#include "base/unit_manager.h"

namespace zota {

namespace {
// Text-file type with which INPUT and OUTPUT are looked up.
constexpr ACCESSCODE kWriteText = kAccessWrite | kAccessCreate;
}  // namespace

void StandardUnitsRefresh() {
  Manager->ResolveAliases();
  Manager->UnitIsOpen("INPUT", 0, kFileTypeFree);
  UNIT* output = Manager->UnitIsOpen("OUTPUT", kWriteText, kFileTypeFree);
  if (output != nullptr) {
    SetCurrentUnit(output);
    return;
  }
  Manager->CreateAlias("OUTPUT", "SCREEN", FALSE);
  Manager->ResolveAliases();
  SetCurrentUnit(Manager->Lookup("OUTPUT", 1)->Resolved());
}

}  // namespace zota
