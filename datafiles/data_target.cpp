// Defaults of the reader's target that depend on the reader.
#include "datafiles/data_target.h"

#include "datafiles/reader.h"

namespace zota {

// Connects a target to its reader's calendars and to the interface's hooks. The date methods go
// through reader, which must be set before they are called.
DataTargetHooks dataTargetHooks;

DATEINFO* EDataTarget::WorkingDates() { return &reader->sourceDates; }
DATEINFO* EDataTarget::WorkspaceDates() { return &reader->targetDates; }
LOGICAL EDataTarget::WorkspaceDatesAreSet() { return reader->targetDatesSet; }

LOGICAL EDataTarget::VerifyOrg() {
  return dataTargetHooks.verifyOrg != nullptr ? dataTargetHooks.verifyOrg(this) : TRUE;
}

LOGICAL EDataTarget::VerifyDates() {
  // Copied before the hook runs, so without a hook the source calendar stands as accepted.
  reader->targetDates = reader->sourceDates;
  return dataTargetHooks.verifyDates != nullptr ? dataTargetHooks.verifyDates(this) : TRUE;
}

}  // namespace zota
