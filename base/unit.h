// Named I/O units: a channel ("INPUT", "OUTPUT", a user's own name) bound to a resource (a
// file path, a web address, a project member) and a device that does the reading and
// writing. Instructions name units, never files. Units live in locked storage and survive
// the clearing of permanent memory between programs.
#pragma once

#include <cstdint>

#include "base/devices.h"
#include "base/object.h"
#include "base/types.h"

namespace zota {

constexpr size_t kUnitNameLength = 16;  // longer names are cut to this when stored

// Mode text of an access word, "%s In %s Mode" with Writing/Reading and Binary/Text.
constexpr size_t kModeTextSize = 30;
void UnitModeText(ACCESSCODE access, char (&out)[kModeTextSize]);

class UNIT : public virtual ELockedObject {
 public:
  char name[kUnitNameLength + 1] = {};
  UNITDEVICE* device = nullptr;  // never null after construction (until UnitDelete)
  int16_t ownsDevice = FALSE;
  UNIT* next = nullptr;       // next unit in the manager's list
  UNIT* aliasOf = nullptr;    // the unit this one stands for
  UNIT* resolved = nullptr;   // end of the alias chain; meaningful while aliasOf is set
  ACCESSCODE flags = 0;
  char resourceName[kResourceNameSize] = {};
  UNITDEVICE::DIRECTORY directory;
  int16_t atLineStart = TRUE;
  int16_t atEndOfFile = FALSE;
  int64_t lineStart = 0;   // device position just after the last newline read
  int64_t lineNumber = 1;  // the line being read, from 1

  explicit UNIT(const char* unitName);
  ~UNIT() override;
  UNIT(const UNIT&) = delete;
  UNIT& operator=(const UNIT&) = delete;

  void Rename(const char* newName);
  virtual void UnitReset();
  virtual void UnitClear(LOGICAL keepName);
  virtual void UnitDelete();
  virtual void UnitDrop() {}
  virtual void UnitClose();
  virtual void UnitDone();

  // The unit that readers and writers use: the end of the alias chain, or this unit.
  UNIT* Resolved() { return aliasOf != nullptr && resolved != nullptr ? resolved : this; }

  // Opens the resource through a device of the right kind; TRUE when it is open.
  LOGICAL ResourceOpen(const char* title, const char* resource, ACCESSCODE access,
                       FILEFTYPE type);
  // Opens the unit's own resource (the user is asked when it has none yet).
  LOGICAL ResourceOpen(const char* prompt, ACCESSCODE access, FILEFTYPE type);
  // The open status after making sure the unit is open in a compatible mode; > 0 is open.
  int IsOpen(ACCESSCODE access, FILEFTYPE type);
  // Closes and opens the same resource again in the new mode.
  int Reopen(ACCESSCODE access);
  // Binds the named unit to a file without opening it.
  static UNIT* FileSet(const char* unitName, const char* file, ACCESSCODE access);
  // Renames the unit's file on disk and reopens it for appending.
  void RenameFile(const char* newName);
  // Attaches a device; the unit owns it from then on.
  void SetDevice(UNITDEVICE* newDevice);

 protected:
  // Attaches a device that the unit may or may not own (a memory unit's embedded device).
  void AttachDevice(UNITDEVICE* newDevice, LOGICAL owns);
  // Copies a resource name in; an over-long one is refused with error 1803.
  void SetResourceNameChecked(const char* resource);
};

// A project-member device comes from the user interface (NewProjectDevice); where there
// are no projects a unit whose directory kind is 6 opens files.

// The unit side of reading one character for a UnitSource: resolves the alias, reads from
// the device, keeps the unit's line counters and clears ErrorStatus. Returns the character;
// kCharEnd when the unit is at its end (the source then runs its end-of-file handler);
// kCharNotYet when nothing is available. A last line without a line end is delivered with
// a newline first. wasAtLineStart tells whether the unit was at a line start before the read.
int16_t UnitReadCharacter(UNIT* unit, LOGICAL& wasAtLineStart);

}  // namespace zota
