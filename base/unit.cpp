// I/O units: binding, opening, closing and renaming, and the unit side of character input.
#include "base/unit.h"

#include <climits>
#include <cstdlib>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/devices_file.h"
#include "base/devices_url.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "base/thread.h"
#include "base/user_interface.h"
#include "platform/internet.h"

namespace zota {


namespace {

constexpr ACCESSCODE kModeBits = 0xF;
constexpr FILEFTYPE kAnyType = 100;  // "no particular type"

// Whether two paths name one file, the folders compared as the system resolves them: the
// file itself need not exist yet.
bool SamePlace(const char* a, const char* b) {
  auto canonical = [](const char* path) {
    std::string p(path != nullptr ? path : "");
    const size_t slash = p.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved) == nullptr) return p;
    return std::string(resolved) + "/" + (slash == std::string::npos ? p : p.substr(slash + 1));
  };
  return a != nullptr && b != nullptr && *a != 0 && *b != 0 && canonical(a) == canonical(b);
}

UNITDEVICE* MakeDevice(int kind) {
  switch (kind) {
    case kDeviceURL:
      return new URLDEVICE();
    case kDeviceProject:
      if (UNITDEVICE* member = TheUserInterface().NewProjectDevice()) return member;
      return new FILEDEVICE();
    default:
      return new FILEDEVICE();
  }
}

}  // namespace

void UnitModeText(ACCESSCODE access, char (&out)[kModeTextSize]) {
  std::snprintf(out, sizeof out, "%s In %s Mode", (access & kAccessWrite) ? "Writing" : "Reading",
                (access & kAccessBinary) ? "Binary" : "Text");
}

UNIT::UNIT(const char* unitName) {
  Rename(unitName);
  AttachDevice(new FILEDEVICE(), TRUE);
}

UNIT::~UNIT() {
  if (GetCurrentUnit() == this) SetCurrentUnit(nullptr);
  if (ownsDevice) delete device;
  device = nullptr;
}

void UNIT::Rename(const char* newName) {
  size_t length = newName != nullptr ? strnlen(newName, kUnitNameLength) : 0;
  std::memcpy(name, newName != nullptr ? newName : "", length);
  name[length] = 0;
}

void UNIT::AttachDevice(UNITDEVICE* newDevice, LOGICAL owns) {
  if (newDevice == device) {
    ownsDevice = owns;
    return;
  }
  if (ownsDevice) delete device;
  device = newDevice;
  ownsDevice = owns;
  if (device != nullptr) {
    device->owner = this;
    device->name = resourceName;
  }
}

void UNIT::SetDevice(UNITDEVICE* newDevice) { AttachDevice(newDevice, TRUE); }

void UNIT::SetResourceNameChecked(const char* resource) {
  const char* text = resource != nullptr ? resource : "";
  if (text == resourceName) return;
  size_t length = std::strlen(text);
  if (length >= sizeof resourceName) error(msg::kCannotOpenFile, text);  // refused, never cut
  std::memmove(resourceName, text, length + 1);
  if (device != nullptr) device->SetResourceName(resourceName);
}

void UNIT::UnitReset() {
  lineStart = 0;
  lineNumber = 1;
  atLineStart = TRUE;
  atEndOfFile = FALSE;
  flags = 0;
}

void UNIT::UnitClear(LOGICAL keepName) {
  UnitReset();
  aliasOf = nullptr;
  resolved = nullptr;
  if (!keepName) {
    resourceName[0] = 0;
    if (device != nullptr) device->SetResourceName("");
  }
}

void UNIT::UnitClose() {
  if (device == nullptr) return;
  if (!device->CanClose()) {
    warn(msg::kUnitIsDevice, name, "CLOSE");
    return;
  }
  device->Close();
  UnitReset();
}

void UNIT::UnitDone() {
  if (device != nullptr) device->Close();
}

void UNIT::UnitDelete() {
  UnitClose();
  if (ownsDevice) delete device;
  device = nullptr;
  ownsDevice = FALSE;
}

LOGICAL UNIT::ResourceOpen(const char* title, const char* resource, ACCESSCODE access,
                           FILEFTYPE type) {
  int kind = kDeviceFile;
  if (resource != nullptr && EInternet::HTTPStringParse(resource)) {
    kind = kDeviceURL;
  } else if (directory.kind == kDeviceProject) {
    kind = kDeviceProject;
  }
  if (!(ownsDevice && device != nullptr && device->Type() == kind)) {
    SetDevice(MakeDevice(kind));
  }
  SetResourceNameChecked(resource);
  int result = device->ResourceOpen(title, resourceName, directory, access, type);
  // A file the user chose becomes the unit's resource, so that a reopen finds it again.
  const char* opened = device->ResourceName();
  if (result > 0 && resourceName[0] == 0 && opened != nullptr &&
      std::strlen(opened) < sizeof resourceName) {
    std::strcpy(resourceName, opened);
  }
  // The batch listing replaces its file when the run ends: a file written under its name
  // would be lost, so only the listing's own unit may write there.
  if (result > 0 && (access & kAccessWrite) && TheUnits().Manager != nullptr && !TheUnits().Manager->batchListing.empty() &&
      std::strcmp(name, "OUTPUT") != 0 && SamePlace(opened, TheUnits().Manager->batchListing.c_str())) {
    device->Abandon();
    error(msg::kOutputIsListing, opened);
  }
  if (result > 0 && (flags & kAccessWrite) && !(flags & kAccessBinary)) fmtFlushPending();
  // A write request that could only be served for reading is refused here, instead of
  // reporting the unit open and losing the first line written to it.
  if (result > 0 && (access & kAccessWrite) && !(device->access & kAccessWrite)) {
    flags = (flags & ~kModeBits) | (device->access & kModeBits);
    char mode[kModeTextSize];
    UnitModeText(device->access, mode);
    error(msg::kUnitSetForOther, name, mode);
  }
  return result > 0;
}

LOGICAL UNIT::ResourceOpen(const char* prompt, ACCESSCODE access, FILEFTYPE type) {
  return ResourceOpen(prompt, resourceName, access, type);
}

int UNIT::IsOpen(ACCESSCODE access, FILEFTYPE type) {
  switch (device->CompatibleWith(access)) {
    case 2:
      error(msg::kUnitHeldOpen, name);
    case 1: {
      char mode[kModeTextSize];
      UnitModeText(flags, mode);
      error(msg::kUnitSetForOther, name, mode);
    }
    default:
      break;
  }
  if (int status = device->OpenStatus()) return status;
  flags = (flags & ~kModeBits) | (access & kModeBits);
  ResourceOpen(name, resourceName, flags, type);
  return device->OpenStatus();
}

// A fixed device unit cannot take another mode: the mode error is what it reports.
int UNIT::Reopen(ACCESSCODE access) {
  if (flags & kAccessFixed) {
    char mode[kModeTextSize];
    UnitModeText(flags, mode);
    error(msg::kUnitSetForOther, name, mode);
  }
  UnitClose();
  flags = (flags & ~kModeBits) | (access & kModeBits);
  ResourceOpen(name, resourceName, flags, kAnyType);
  return device->OpenStatus();
}

UNIT* UNIT::FileSet(const char* unitName, const char* file, ACCESSCODE access) {
  UNIT* unit = TheUnits().Manager->Lookup(unitName, 1);
  if (unit->flags & kAccessFixed) error(msg::kUnitIsDevice, unitName, "OPEN");
  if (unit->aliasOf == nullptr) unit->UnitClose();
  ACCESSCODE newFlags = (unit->flags & ~kModeBits) | (access & kModeBits);
  unit->UnitClear(FALSE);
  unit->flags = newFlags;
  unit->device->SetAccess(newFlags);
  unit->SetResourceNameChecked(file);
  return unit;
}

// The unit keeps the mode it had before the rename (plus append), so that a unit open for
// writing stays open for writing at the end of the renamed file.
void UNIT::RenameFile(const char* newName) {
  constexpr size_t kRenameMax = 255;
  char oldName[kResourceNameSize];
  std::memcpy(oldName, resourceName, sizeof oldName);
  const char* target = newName != nullptr ? newName : "";
  if (std::strlen(oldName) > kRenameMax || std::strlen(target) > kRenameMax) {
    error(msg::kCannotRename, oldName, target);
  }
  ACCESSCODE mode = flags;
  UnitClose();
  if (std::rename(oldName, target) != 0) error(msg::kCannotRename, oldName, target);
  SetResourceNameChecked(target);
  flags = mode | kAccessAppend;
  device->SetAccess(flags);
  ResourceOpen(name, resourceName, flags, kAnyType);
}

int16_t UnitReadCharacter(UNIT* source, LOGICAL& wasAtLineStart) {
  UNIT* unit = source->Resolved();
  wasAtLineStart = unit->atLineStart;
  if (unit->atEndOfFile) return kCharEnd;
  int16_t c = unit->device->TextInput(unit->atLineStart);
  // Cleared only when set: a plain store of the shared flag on every character costs more
  // than the read itself.
  if (ErrorStatus.load(std::memory_order_relaxed) != 0) ErrorStatus.store(0);
  if (c == kCharNotYet) return c;
  if (c == kCharEnd) {
    bool atStart = unit->atLineStart;
    unit->atLineStart = TRUE;
    unit->atEndOfFile = TRUE;
    if (atStart) return kCharEnd;
    return kCharNewline;  // the last line ends with a newline even without a line end
  }
  if (c == kCharNewline) {
    YieldCheck(TRUE);
    unit->atLineStart = TRUE;
    ++unit->lineNumber;
    unit->lineStart = unit->device->Tell();
  } else {
    unit->atLineStart = FALSE;
  }
  return c;
}

}  // namespace zota
