// The unit manager and the standard units.
#include "base/unit_manager.h"

#include "base/devices_file.h"

#include <cctype>
#include <cstring>

#include "base/devices_console.h"
#include "base/fmt.h"
#include "base/messages.h"

namespace zota {

// Keeps the one list of named units, finds or creates them by name, and lets one unit stand for
// another. Lookup is the usual way in; CreateAlias links two units and then refreshes the resolved
// pointer that UNIT::Resolved hands to readers and writers. SetupUnits must run before the other
// free functions have work to do, and ReleaseUnits undoes it. The closing and abandoning passes at
// the end walk the same list without taking its lock.
std::atomic<int16_t> ErrorStatus{0};

namespace {

// Whole-name match without regard to case. A given name longer than a unit name can be is
// compared by the part that would have been stored.
bool SameName(const char* given, const char* stored) {
  // A stored name holds at most 16 characters, so a given name of 20 matches the unit stored under
  // its first 16.
  for (size_t i = 0; i < kUnitNameLength; ++i) {
    auto a = static_cast<unsigned char>(given[i]);
    auto b = static_cast<unsigned char>(stored[i]);
    if (std::toupper(a) != std::toupper(b)) return false;
    if (a == 0) return true;
  }
  return stored[kUnitNameLength] == 0;
}

}  // namespace

// Takes no lock itself, so Lookup holds lock_ around the call; name must not be null.
UNIT* EUnitManager::Find(const char* name) {
  for (UNIT* unit = head; unit != nullptr; unit = unit->next) {
    if (SameName(name, unit->name)) return unit;
  }
  return nullptr;
}

// Mode 1 creates a missing unit, mode 0 raises an error for it, and mode 2 also gives null for a
// unit that has no resource name. Another value, such as the 3 used by CreateAlias, just gives
// null when nothing matches.
UNIT* EUnitManager::Lookup(const char* name, int mode) {
  const char* probe = name != nullptr ? name : "";
  UNIT* unit = nullptr;
  {
    // Search and insertion share one hold, so two threads asking for the same new name cannot both
    // add it. The errors are raised after the block, with the lock released.
    std::lock_guard<std::mutex> hold(lock_);
    unit = Find(probe);
    if (unit == nullptr && mode == 1) {
      unit = new UNIT(probe);
      if (unit != nullptr) {
        unit->next = head;
        head = unit;
      }
    }
  }
  if (unit == nullptr && mode == 1) error(msg::kNoMemory, double(sizeof(UNIT)));
  if (unit == nullptr && mode == 0) error(msg::kNoUnitNamed, probe);
  if (unit != nullptr && mode == 2 && unit->resourceName[0] == 0) return nullptr;
  return unit;
}

// Creates the unit if need be and returns the end of its alias chain, which may carry another name
// than the one asked for.
UNIT* EUnitManager::UnitIsOpen(const char* name, ACCESSCODE access, FILEFTYPE type) {
  UNIT* unit = Lookup(name, 1)->Resolved();
  return unit->IsOpen(access, type) > 0 ? unit : nullptr;
}

void EUnitManager::CreateAlias(const char* alias, const char* target, LOGICAL closeFirst) {
  UNIT* to = Lookup(target, 3);
  if (to == nullptr) error(msg::kNoUnitNamed, target);
  UNIT* from = Lookup(alias, 1);
  if (from == to) return;
  if (from->flags & kAccessFixed) error(msg::kUnitIsDevice, alias, "CHANGE");
  // With A already standing for B, a request to make B stand for A walks from A to B, meets the
  // unit being changed and is refused.
  for (UNIT* u = to;; u = u->aliasOf) {
    if (u == from) error(msg::kUnitLoop, target, alias);  // the change would make a loop
    if (u->aliasOf == nullptr) break;
  }
  // A unit that is already an alias is not closed here, only pointed elsewhere.
  if (closeFirst && from->aliasOf == nullptr) from->UnitClose();
  if (from->flags & kAccessStandard) {
    // A standard unit may only stand for a unit whose mode suits it; a unit not yet open
    // takes the standard unit's mode.
    bool mismatch = AccessModeConflict(from->flags, to->flags) != 0;
    char mode[kModeTextSize];
    UnitModeText(to->flags, mode);
    if (to->flags & kAccessStandard) {
      if (mismatch) error(msg::kUnitSetForOther, to->name, mode);
    } else if (to->device == nullptr || to->device->Info() == nullptr) {
      to->flags = (to->flags & ~ACCESSCODE(0xF)) | from->flags;
      if (to->device != nullptr) to->device->SetAccess(to->flags);
    } else if (mismatch) {
      error(msg::kUnitSetForOther, to->name, mode);
    }
  }
  from->aliasOf = to;
  // Every unit is resolved again, because others may already stand for the changed one: if X led
  // to it, X must now end at the new target.
  ResolveAliases();
}

void EUnitManager::ResolveAliases() {
  std::lock_guard<std::mutex> hold(lock_);
  for (UNIT* unit = head; unit != nullptr; unit = unit->next) {
    UNIT* end = unit;
    // Loops cannot be made through CreateAlias; the bound only guards against a broken list.
    for (int steps = 0; end->aliasOf != nullptr && steps < 1000; ++steps) end = end->aliasOf;
    // A unit without an alias resolves to itself.
    unit->resolved = end;
  }
}

namespace {

UNIT* StandardUnit(const char* name, ACCESSCODE flags, const char* resource,
                   UNITDEVICE* device) {
  UNIT* unit = TheUnits().Manager->Lookup(name, 1);
  // The unit owns the device from here on; with null it keeps the file device its constructor
  // attached.
  if (device != nullptr) unit->SetDevice(device);
  unit->flags = flags;
  std::strcpy(unit->resourceName, resource);
  unit->device->SetResourceName(unit->resourceName);
  if (device == nullptr) unit->device->SetAccess(flags);
  return unit;
}

}  // namespace

void SetupUnits() {
  if (TheUnits().Manager == nullptr) TheUnits().Manager = new EUnitManager();
  constexpr ACCESSCODE kWriteCreate = kAccessWrite | kAccessCreate;
  constexpr ACCESSCODE kFixedStandard = kAccessStandard | kAccessFixed;
  TheUnits().PrintUnit = StandardUnit("PRINTER", kWriteCreate | kFixedStandard, "PRINTER",
                           new CONSOLEDEVICE(kDeviceBase, kWriteCreate));
  TheUnits().ScreenUnit = StandardUnit("SCREEN", kWriteCreate | kFixedStandard, "SCREEN",
                            new CONSOLEDEVICE(kDeviceWindow, kWriteCreate));
  TheUnits().KeyboardUnit = StandardUnit("KEYBOARD", kFixedStandard | kAccessNoEcho, "KEYBOARD",
                              new CONSOLEDEVICE(kDeviceWindow, 0));
  // These three lack kAccessFixed, so FileSet and CreateAlias can redirect them, while the units
  // above refuse it.
  StandardUnit("OUTPUT", kWriteCreate | kAccessStandard, "OUTPUT", nullptr);
  StandardUnit("INPUT", kAccessStandard, "INPUT", nullptr);
  StandardUnit("PLOT", kWriteCreate | kAccessBinary | kAccessStandard, "", nullptr);
}

void AbandonStepWrites(UNIT* keep) {
  if (TheUnits().Manager == nullptr) return;
  for (UNIT* unit = TheUnits().Manager->head; unit != nullptr; unit = unit->next) {
    auto* file = dynamic_cast<FILEDEVICE*>(unit->device);
    if (unit != keep && file != nullptr && file->PendingFromStep(WriteStep)) file->Abandon();
  }
}

bool CloseWrittenUnits(UNIT* keep) {
  if (TheUnits().Manager == nullptr) return true;
  bool written = true;
  for (UNIT* unit = TheUnits().Manager->head; unit != nullptr; unit = unit->next) {
    // An alias is skipped because its target is in the list and gets its own turn.
    if (unit == keep || unit->aliasOf != nullptr || unit->device == nullptr) continue;
    if (unit->device->Type() != kDeviceFile) continue;
    if (!(unit->device->access & kAccessWrite) || unit->device->OpenStatus() <= 0) continue;
    try {
      unit->UnitClose();
    } catch (int) {
      // One failed close is remembered and the loop goes on, so the remaining files are still
      // closed.
      written = false;
    }
  }
  return written;
}

void ReleaseUnits() {
  if (TheUnits().Manager == nullptr) return;
  SetCurrentUnit(nullptr);
  UNIT* unit = TheUnits().Manager->head;
  // The list is emptied before the units are deleted, so a lookup made during a delete cannot
  // reach a freed unit.
  TheUnits().Manager->head = nullptr;
  while (unit != nullptr) {
    UNIT* next = unit->next;
    delete unit;  // closes the file its device holds
    unit = next;
  }
  delete TheUnits().Manager;
  TheUnits().Manager = nullptr;
  TheUnits().PrintUnit = TheUnits().ScreenUnit = TheUnits().KeyboardUnit = nullptr;
}

}  // namespace zota
