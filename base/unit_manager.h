// The unit manager: every registered unit in one list (newest first), found by name without
// regard to case, created on demand, with the alias links that let one unit stand for
// another. Also the standard units made at start-up.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "base/unit.h"

namespace zota {

class EUnitManager {
 public:
  UNIT* head = nullptr;  // newest unit first; units are never removed
  // A batch run's listing: its screen, to which a closed OUTPUT returns (empty otherwise).
  std::string batchListing;

  // mode 0: find, error 1804 when absent; 1: find or create; 2: find, but null when the
  // unit has no resource name; other modes find only.
  UNIT* Lookup(const char* name, int mode);
  // Finds or creates the unit and returns what it stands for when that is open in a
  // compatible mode (opening it if need be), else null.
  UNIT* UnitIsOpen(const char* name, ACCESSCODE access, FILEFTYPE type);
  // Makes the unit alias stand for the unit target.
  void CreateAlias(const char* alias, const char* target, LOGICAL closeFirst);
  // Points every unit's resolved link at the end of its alias chain.
  void ResolveAliases();

 private:
  UNIT* Find(const char* name);
  // The list is shared: the interpreter thread creates and aliases units while window
  // operations on the main thread look them up.
  std::mutex lock_;
};

// The current instruction's error flag: set by errors, cleared whenever a character is read
// from a unit. Written by the interpreter thread, read by the window input device.
extern std::atomic<int16_t> ErrorStatus;

// The manager and the standard units, held with the rest of the interpreter's state
// (base/base_state.h).
struct StandardUnits {
  // The one manager, made by SetupUnits.
  EUnitManager* Manager = nullptr;
  // The standard units of the printer, the screen and the keyboard (set by SetupUnits).
  UNIT* PrintUnit = nullptr;
  UNIT* ScreenUnit = nullptr;
  UNIT* KeyboardUnit = nullptr;
};
StandardUnits& TheUnits();

// Creates the manager and the standard units PRINTER, SCREEN, KEYBOARD, OUTPUT, INPUT and
// PLOT. Without a display SCREEN and KEYBOARD use the console, PRINTER standard output.
void SetupUnits();
// Closes every unit open for writing except keep, so that the files it wrote are put in
// place while their errors can still be shown. False when one could not be written.
bool CloseWrittenUnits(UNIT* keep);
// Drops what the failed step wrote to files being replaced (all but keep, which shows the
// error), so a failed write or an error part-way through one leaves the old files whole.
void AbandonStepWrites(UNIT* keep);
// Closes every registered unit's file and releases the units, their devices and the manager.
// The shell calls it at program end, before the application object releases locked storage
// (which would free the units but not their devices, and leave files unclosed).
void ReleaseUnits();

}  // namespace zota
