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
  Manager->ResolveAliases();
  Manager->UnitIsOpen("INPUT", 0, kFileTypeFree);
  UNIT* output = Manager->UnitIsOpen("OUTPUT", kWriteText, kFileTypeFree);
  if (output != nullptr) {
    SetCurrentUnit(output);
    return;
  }
  // A batch run has no screen but its listing: output goes on at the listing's end.
  if (!Manager->batchListing.empty()) {
    UNIT* listing = UNIT::FileSet("OUTPUT", Manager->batchListing.c_str(), kWriteText);
    listing->flags |= kAccessAppend;  // not a mode bit: set as a renamed unit keeps it
    listing->device->SetAccess(listing->flags);
    output = Manager->UnitIsOpen("OUTPUT", kWriteText, kFileTypeFree);
    if (output != nullptr) {
      SetCurrentUnit(output);
      return;
    }
  }
  Manager->CreateAlias("OUTPUT", "SCREEN", FALSE);
  Manager->ResolveAliases();
  SetCurrentUnit(Manager->Lookup("OUTPUT", 1)->Resolved());
}

}  // namespace zota
