// File names of I/O units and their parts, the %FILE unit binding, environment variables
// and the resource folder, all as STRING results. Nothing here opens or runs anything.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/messages.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "platform/resources.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/families.h"
#include "functions/values.h"

namespace zota {

namespace {

constexpr const char* kFileUnit = "%FILE";

// A path is refused rather than cut when it does not fit a STRING.
void SetPath(EVALSTACKTYPE* result, const char* path) {
  if (std::strlen(path) > STRING::kMaxLength) error(msg::kCannotOpenFile, path);
  SetString(result, path);
}

// The unit named by the label, compared without regard to case; error 1804 when none.
const UNIT* NamedUnit(const EVALSTACKTYPE& entry) {
  char name[kLabelLength + 1];
  LabelArgument(entry, name);
  if (TheUnits().Manager == nullptr) error(msg::kNoUnitNamed, name);
  return TheUnits().Manager->Lookup(name, 0);
}

// The folder of the file made absolute, cut before its last "/"; a name that cannot be
// resolved (a file that does not exist yet) is resolved as far as its folders exist.
std::string Folder(const char* file) {
  if (*file == 0) return "";
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(file, failed);
  const std::filesystem::path path = std::filesystem::weakly_canonical(absolute, failed);
  const std::string text = failed ? std::string(file) : path.string();
  const size_t slash = text.rfind('/');
  return slash == std::string::npos ? std::string() : text.substr(0, slash);
}

// The name after the last "/" up to the first "." that follows.
std::string Root(const char* file) {
  const char* slash = std::strrchr(file, '/');
  std::string name = slash != nullptr ? slash + 1 : file;
  return name.substr(0, name.find('.'));
}

// After the last "." of the name itself: a "." in a folder name is no extension.
std::string Extension(const char* file) {
  const char* slash = std::strrchr(file, '/');
  const char* dot = std::strrchr(slash != nullptr ? slash : file, '.');
  return dot != nullptr ? std::string(dot + 1) : std::string();
}

// %FILE(name): binds the unit %FILE (made when it does not exist) to the file and returns
// the unit's name, so that the call can stand wherever a unit name is expected.
void BindFileUnit(EVALSTACKTYPE* result, const char* file) {
  const UNIT* unit = TheUnits().Manager != nullptr ? TheUnits().Manager->Lookup(kFileUnit, 1) : nullptr;
  if (unit == nullptr) error(msg::kNoUnitNamed, kFileUnit);
  UNIT::FileSet(kFileUnit, file, unit->flags);
  SetString(result, kFileUnit);
}

// The variable's value cut at 255 characters, or the empty text when it is not set.
void Environment(EVALSTACKTYPE* result, const char* name) {
  const char* value = *name != 0 ? std::getenv(name) : nullptr;
  SetString(result, value != nullptr ? value : "");
}

}  // namespace

void UnitNameFunctions(int opcode, EVALSTACKTYPE* args, int /*count*/) {
  switch (opcode) {
    case kOpFile: BindFileUnit(args, TextArgument(args[0])); return;
    case kOpGetEnv: Environment(args, TextArgument(args[0])); return;
    case kOpExecPath: SetPath(args, ResourcePath().c_str()); return;
    default: break;
  }
  const char* file = NamedUnit(args[0])->resourceName;
  switch (opcode) {
    case kOpUnitFn: SetPath(args, file); return;
    case kOpUnitFnPath: SetPath(args, Folder(file).c_str()); return;
    case kOpUnitFnRoot: SetPath(args, Root(file).c_str()); return;
    default: SetPath(args, Extension(file).c_str());
  }
}

BuiltinFamily UnitNameFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kUnitFn, UnitNameFunctions},
      {op::kUnitFnPath, UnitNameFunctions},
      {op::kUnitFnRoot, UnitNameFunctions},
      {op::kUnitFnExt, UnitNameFunctions},
      {op::kFile, UnitNameFunctions},
      {op::kGetEnv, UnitNameFunctions},
      {op::kExecPath, UnitNameFunctions},
  };
  return rows;
}

}  // namespace zota
