// OPEN: binds a unit to a file (opened at once with IMM) or routes it to a text window.
#include <cstring>

#include "base/file_folders.h"
#include "base/filetype.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "instructions/data/unit_instructions.h"
#include "language/frontend/handler_args.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/tables/option_slots.h"

namespace zota {

namespace {

// Routes the unit to a text window titled with the file name. Without windows (batch
// runs) the unit keeps its binding.
void OpenWindowUnit(const char* unitName, const char* title) {
  // Refused before a window opens; a batch run has no windows and keeps the unit as it is.
  UNIT* known = Interactive() ? TheUnits().Manager->Lookup(unitName, 3) : nullptr;
  if (known != nullptr && (known->flags & kAccessFixed) != 0) error(msg::kUnitIsDevice, unitName, "OPEN");
  UNITDEVICE* device = TheInterpreterWindows().UnitWindowOpen(unitName, title);
  if (device == nullptr) return;
  // A name the unit cannot take drops the device: the window then writes nowhere.
  UNIT* unit = nullptr;
  try {
    unit = UNIT::FileSet(unitName, title, kAccessWrite | kAccessCreate);
  } catch (...) {
    delete device;
    throw;
  }
  unit->SetDevice(device);
  unit->flags |= kAccessFixed;  // a window takes no other mode and cannot be rewound
  device->SetAccess(unit->flags);
  StandardUnitsRefresh();
}

}  // namespace

void OpenInstruction() {
  const char* unitName = ParamGiven(1) ? ParamText(1) : nullptr;
  const char* file = ParamGiven(2) ? ParamText(2) : nullptr;
  if (file != nullptr && file[0] == '\0') file = nullptr;
  const bool window = OptionInteger(kOpenOptWin) != 0;
  if (unitName == nullptr || unitName[0] == '\0') {
    warn(msg::kOpenNeedsUnitAndFile, "");
    return;
  }
  if (file == nullptr && !window) {
    UNIT* unit = TheUnits().Manager->Lookup(unitName, 3);
    // Without a file there is nothing to open; a batch run never waits for a name.
    if (unit == nullptr || unit->resourceName[0] == '\0') {
      warn(msg::kOpenNeedsUnitAndFile, unitName);
      return;
    }
  }
  ACCESSCODE access = 0;
  if (OptionInteger(kOpenOptApp) != 0) {
    access = kAccessAppend;
  } else if (OptionInteger(kOpenOptBin) != 0) {
    access = kAccessBinary;
  }
  if (window) {
    OpenWindowUnit(unitName, file != nullptr ? file : unitName);
    return;
  }
  if (file != nullptr) UNIT::FileSet(unitName, file, access);
  StandardUnitsRefresh();
  if (OptionInteger(kOpenOptImm) == 0) return;
  const FILEFTYPE format = FILEFTYPE::FormatClassify(OptionText(kOpenOptFor), kFileTypeFree);
  access = ACCESSCODE((access & ~0xF) | ((format.Specs64() & (uint64_t(1) << 34)) != 0 ? ACCESSCODE(kAccessBinary) : ACCESSCODE(0)) |
                      (OptionInteger(kOpenOptWri) != 0 ? ACCESSCODE(kAccessWrite) : ACCESSCODE(0)));
  UNIT* open = TheUnits().Manager->UnitIsOpen(unitName, access, format);
  if (int64_t* status = OptionObject<int64_t>(kOpenOptSta)) {
    *status = open != nullptr && open->IsOpen(access, format) > 0 ? 1 : 0;
  }
}

}  // namespace zota
