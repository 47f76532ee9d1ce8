// Program files pushed on the source stack: binding a unit to the file, the SOURCE
// instruction's search beside the current file, and the implied procedure file.
#include "language/frontend/program_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "platform/files.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/source_stack.h"

namespace zota {

namespace {

constexpr ACCESSCODE kAccessBitsCleared = 0x70F;

void SetProgramAccess(UNIT* unit, ACCESSCODE access) {
  unit->flags = (unit->flags & ~kAccessBitsCleared) | access;
  if (unit->device != nullptr) unit->device->SetAccess(unit->flags);
}

void SetProgramFile(UNIT* unit, const char* file) {
  std::strncpy(unit->resourceName, file, sizeof unit->resourceName - 1);
  unit->resourceName[sizeof unit->resourceName - 1] = '\0';
  if (unit->device != nullptr) unit->device->SetResourceName(unit->resourceName);
}

// Each level holds a file open; a file that sources itself would otherwise nest until the
// descriptors run out.
constexpr int kMaxSourceDepth = 200;

int OpenFileSources() {
  int n = 0;
  if (execmode == nullptr) return 0;
  for (ESource* s = execmode->top; s != nullptr; s = s->below) {
    if (dynamic_cast<EUnitSource*>(s) != nullptr) ++n;
  }
  return n;
}

// A folder reads as nothing and a device or FIFO never ends (opening a FIFO even waits for
// a writer), so only a regular file is program text. The path as the first try builds it.
void RequireRegularFile(const char* file, const UNITDEVICE::DIRECTORY& dir) {
  if (*file == '\0') return;  // no name: the device asks for one or fails
  char path[kPathMax];
  const char* folder = dir.path[0] != 0 ? dir.path : Folders().DefaultPath;
  if (!FileBuildName(file, folder, path, kFBNWholeName)) return;
  struct stat info;
  if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) error(msg::kNotRegularFile, file);
}

int OpenStatusOf(UNIT* unit) { return unit->device != nullptr ? unit->device->OpenStatus() : 0; }

// The directory of the program text being read, or the default directory.
UNITDEVICE::DIRECTORY CurrentDirectory() {
  UNITDEVICE::DIRECTORY dir;
  auto* source = dynamic_cast<EUnitSource*>(static_cast<TextSource*>(EUnitSource::isource));
  if (source == nullptr || !source->ParentDirectory(dir)) {
    dir = UNITDEVICE::DIRECTORY();
    std::strncpy(dir.path, Folders().DefaultPath, sizeof dir.path - 1);
  }
  return dir;
}

void SourceUnitName(char (&name)[kUnitNameLength + 1]) {
  fmtStringN(name, sizeof name, "SOURCE(%ld)", long(execmode != nullptr ? execmode->depth : 0));
}

// Tries file in dir, then in the default directory when dir is a project member. The unit,
// or null when the device gave up for good.
UNIT* TryHereThenDefault(const char* unitName, const char* file, UNITDEVICE::DIRECTORY& dir) {
  UNIT* unit = SourceFileTry(unitName, file, dir);
  int status = OpenStatusOf(unit);
  if (status == kStatusCancelled) return nullptr;
  if (status <= 0 && dir.kind == kDeviceProject) {
    dir = UNITDEVICE::DIRECTORY();
    std::strncpy(dir.path, Folders().DefaultPath, sizeof dir.path - 1);
    unit = SourceFileTry(unitName, file, dir);
    if (OpenStatusOf(unit) == kStatusCancelled) return nullptr;
  }
  return unit;
}

// The procedure file name: the extension replaced by "src", in lower case.
void ProcedureFileName(const char* name, char* out, size_t size) {
  std::strncpy(out, name, size - 5);
  out[size - 5] = '\0';
  char* slash = std::strrchr(out, '/');
  char* dot = std::strrchr(slash != nullptr ? slash : out, '.');
  if (dot == nullptr) dot = out + std::strlen(out);
  std::strcpy(dot, ".src");
  for (char* c = out; *c != 0; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
}

}  // namespace

UNIT* SourceFileTry(const char* unitName, const char* file, UNITDEVICE::DIRECTORY& dir,
                    ACCESSCODE access) {
  if (file == nullptr) file = "";
  UNIT* unit = TheUnits().Manager->Lookup(unitName, 1);
  if (unit->aliasOf == nullptr) unit->UnitClear(TRUE);
  SetProgramAccess(unit, access);
  SetProgramFile(unit, file);
  unit->directory = dir;
  TheUnits().Manager->UnitIsOpen(unitName, access, FILEFTYPE(kProgramFileType));
  unit = TheUnits().Manager->Lookup(unitName, 0);
  const int status = OpenStatusOf(unit);
  if (status > 0 || status == kStatusCancelled) return unit;
  // Once more from a clean unit.
  UNIT* again = TheUnits().Manager->Lookup(unitName, 1);
  again->UnitClear(FALSE);
  SetProgramAccess(again, access);
  SetProgramFile(again, file);
  TheUnits().Manager->UnitIsOpen(unitName, access, FILEFTYPE(kProgramFileType));
  return unit;
}

LOGICAL SourceProgramFile(const char* file, LOGICAL echo, LOGICAL keyGiven, int64_t* status) {
  if (file == nullptr) file = "";
  char unitName[kUnitNameLength + 1];
  SourceUnitName(unitName);
  UNITDEVICE::DIRECTORY dir = CurrentDirectory();
  const int depth = OpenFileSources();
  if (depth > kMaxSourceDepth) error(msg::kSourceTooDeep, file, depth);
  char full[kPathMax];
  if (!FileBuildName(file, "", full, kFBNWholeName)) full[0] = '\0';
  RequireRegularFile(full, dir);
  const int64_t messagesBefore = ErrorCode;
  char shown[kPathMax];
  if (file[0] == '/' || !FileBuildName(file, dir.path, shown, kFBNWholeName)) {
    std::snprintf(shown, sizeof shown, "%s", file);
  }
  // Every place tried would report the same file: the tries are silent and the file is
  // reported once below.
  const int32_t savedHandling = errorHandling;
  errorHandling = 2;
  UNIT* unit = nullptr;
  bool opened = false;
  try {
    unit = TryHereThenDefault(unitName, full, dir);
    opened = unit != nullptr && OpenStatusOf(unit) > 0;
    if (unit != nullptr && !opened) {
      unit = SourceFileTry(unitName, file, dir);
      opened = OpenStatusOf(unit) > 0;
    }
  } catch (int) {
    errorHandling = savedHandling;
    throw;
  }
  errorHandling = savedHandling;
  ErrorCode = messagesBefore;
  if (status != nullptr) *status = opened ? 1 : 0;
  if (!opened) {
    // A file that cannot be read is never passed over in silence.
    // In batch it ends the run: what follows would run without the file's definitions.
    if (status == nullptr && !Interactive()) error(msg::kCannotOpenFile, shown);
    if (status == nullptr) warn(msg::kCannotOpenFile, shown);
    return FALSE;
  }
  const bool showLines = echo && !keyGiven;
  // Binding marks the unit "no echo"; a file asked to be shown must be echoed.
  if (showLines) unit->flags &= ~ACCESSCODE(kAccessNoEcho);
  execmode->PushUnit(unit, showLines ? 7 : 5);
  return TRUE;
}

namespace {

// A procedure name made only of identifier characters names a file in the folder searched,
// never one elsewhere through a separator or "..".
bool IsProcedureName(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  for (const char* c = name; *c != '\0'; ++c) {
    const unsigned char u = static_cast<unsigned char>(*c);
    if (!std::isalnum(u) && u != '%' && u != '_' && u != '$') return false;
  }
  return true;
}

}  // namespace

namespace {


}  // namespace

const char* ImpliedSourceFile(const char* name) {
  for (const auto& [procedure, path] : impliedFiles)
    if (procedure == name) return path.c_str();
  return "";
}

LOGICAL ImpliedSource(const char* name) {
  if (!IsProcedureName(name)) return FALSE;
  char file[kPathMax];
  ProcedureFileName(name, file, sizeof file);
  char unitName[kUnitNameLength + 1];
  SourceUnitName(unitName);
  // Beside the program first, then the default folder and, through the unit layer's search
  // bit, the search list; each folder once, and quietly: only the call's failure is told.
  constexpr ACCESSCODE kQuietTry = kProgramFileAccess | kAccessQuiet;
  UNITDEVICE::DIRECTORY dir = CurrentDirectory();
  UNIT* unit = nullptr;
  if (dir.path[0] != 0 && std::strcmp(dir.path, Folders().DefaultPath) != 0) {
    unit = SourceFileTry(unitName, file, dir, kQuietTry & ~ACCESSCODE(kAccessSearch));
    if (OpenStatusOf(unit) == kStatusCancelled) return FALSE;
  }
  if (unit == nullptr || OpenStatusOf(unit) <= 0) {
    dir = UNITDEVICE::DIRECTORY();
    std::strncpy(dir.path, Folders().DefaultPath, sizeof dir.path - 1);
    unit = SourceFileTry(unitName, file, dir, kQuietTry);
  }
  if (OpenStatusOf(unit) <= 0) return FALSE;
  const char* found = unit->device->ResourceName();
  std::string path = found != nullptr ? found : file;
  auto known = std::find_if(impliedFiles.begin(), impliedFiles.end(),
                            [&](const auto& entry) { return entry.first == name; });
  if (known != impliedFiles.end()) known->second = path;
  else impliedFiles.emplace_back(name, path);
  execmode->PushUnit(unit, 5);
  return TRUE;
}

}  // namespace zota
