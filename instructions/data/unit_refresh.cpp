// The standard-unit refresh run after a unit binding changes.
#include "instructions/data/unit_instructions.h"

#include "base/filetype.h"
#include "base/fmt.h"
#include "base/unit.h"
#include "base/unit_manager.h"

namespace zota {

namespace {
// Text-file type with which INPUT and OUTPUT are looked up.
constexpr ACCESSCODE kWriteText = kAccessWrite | kAccessCreate;
}  // namespace

void StandardUnitsRefresh() {
  TheUnits().Manager->ResolveAliases();
  TheUnits().Manager->UnitIsOpen("INPUT", 0, kFileTypeFree);
  UNIT* output = TheUnits().Manager->UnitIsOpen("OUTPUT", kWriteText, kFileTypeFree);
  if (output != nullptr) {
    SetCurrentUnit(output);
    return;
  }
  // A batch run has no screen but its listing: output goes on at the listing's end.
  if (!TheUnits().Manager->batchListing.empty()) {
    UNIT* listing = UNIT::FileSet("OUTPUT", TheUnits().Manager->batchListing.c_str(), kWriteText);
    listing->flags |= kAccessAppend;  // not a mode bit: set as a renamed unit keeps it
    listing->device->SetAccess(listing->flags);
    output = TheUnits().Manager->UnitIsOpen("OUTPUT", kWriteText, kFileTypeFree);
    if (output != nullptr) {
      SetCurrentUnit(output);
      return;
    }
  }
  TheUnits().Manager->CreateAlias("OUTPUT", "SCREEN", FALSE);
  TheUnits().Manager->ResolveAliases();
  SetCurrentUnit(TheUnits().Manager->Lookup("OUTPUT", 1)->Resolved());
}

}  // namespace zota
