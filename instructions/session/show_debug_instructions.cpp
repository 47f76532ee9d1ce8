// SHOW (memory in use, series names), RELEASE (memory kept between instructions, and
// listed variables emptied), DEBUG (the interpreter's diagnostic switches) and CNTRL
// (pause, page, keyboard input).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "base/ui_hooks.h"
#include "language/interpreter/block_compiler.h"
#include "instructions/program/environment_instruction.h"
#include "language/interpreter/exec_compiled.h"
#include "language/interpreter/exec_internal.h"
#include "language/code/instruction_slots.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota {

int64_t symtest1 = 40;
int64_t symtest2 = 40;

namespace {

const char* ParamText(long slot) {
  if (slot > numberParms || CurrentParms[slot].type == 0) return nullptr;
  return static_cast<const char*>(CurrentParms[slot].object);
}

bool Given(int k) { return CurrentOptions != nullptr && CurrentOptions[k].given != 0; }
int64_t Value(int k) { return CurrentOptions != nullptr ? CurrentOptions[k].integer : 0; }

void ShowSeries() {
  if (realSeries == nullptr) {
    warn(msg::kNoSeriesTable);
    return;
  }
  const long perLine = ZOTAEnvironment / 17;
  long onLine = 0;
  auto** slots = static_cast<SERIES**>(realSeries->data);
  for (long i = 0; i < long(realSeries->count); ++i) {
    SERIES* s = slots[i];
    if (s == nullptr || s->deleted || s == CONSTANTSeries || s->name[0] == '\0') continue;
    fmtOutput("%-16s ", s->name);
    if (++onLine == perLine) {
      fmtOutput("\n");
      onLine = 0;
    }
  }
  if (onLine > 0) fmtOutput("\n");
}

// A folder of the user's own (mode 0700) for the memory log.
std::string PrivateFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
    return runtime;
  }
  std::string base;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache) {
    base = cache;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
    base = std::string(home) + "/.cache";
  } else {
    return "";
  }
  mkdir(base.c_str(), 0700);
  const std::string folder = base + "/zota";
  mkdir(folder.c_str(), 0700);
  return folder;
}

FILE* memoryLog = nullptr;

// The log is opened without following a planted link and readable by its owner only.
void OpenMemoryLog() {
  const std::string folder = PrivateFolder();
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/zotamem.deb";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (file == nullptr) {
    if (fd >= 0) close(fd);
    warn(msg::kMemoryLogNotOpened, path.c_str());
    return;
  }
  memoryLog = file;
  EMemoryManager::SetVerbose(TRUE, memoryLog);
}

}  // namespace

void ShowInstruction() {
  const char* word = ParamText(1);
  if (word == nullptr) return;
  char code[4] = {};
  for (int i = 0; i < 3 && word[i] != '\0'; ++i) code[i] = char(std::toupper(word[i]));
  if (std::strcmp(code, "MEM") == 0) {
    fmtOutput("In use by ZOTA%20t%9ld bytes\n", long(EMemoryManager::BytesInUse()));
    fmtOutput("\n");
  } else if (std::strcmp(code, "SER") == 0) {
    ShowSeries();
  } else if (std::strcmp(code, "FIL") != 0) {
    error(msg::kNotOneOf, word, "MEMORY,SERIES,FILES");
  }
}

void ReleaseInstruction() {
  if (Value(0)) SetStdMatrixOrig("%CMOM", 0, 0, nullptr);
  if (Value(1)) {
    for (const char* name : {"%BETA", "%XX", "%BETASYS", "%XXSYS"}) {
      SetStdMatrixOrig(name, 0, 0, nullptr);
    }
  }
  if (Value(2)) SetStdMatrixOrig("%Z", 0, 0, nullptr);
  for (long i = 1; i <= numberParms && CurrentParms[i].type != 0; ++i) {
    void* object = CurrentParms[i].object;
    if (object == nullptr) continue;
    const ETYPECODE type = ttypes->Kind(CurrentParms[i].type) == kKindAnnotated
                               ? ttypes->Extra(CurrentParms[i].type)
                               : CurrentParms[i].type;
    const ETYPECODE kind = ttypes->Kind(type);
    if (kind >= kKindVector && kind <= kKindPacked) static_cast<MATRIX*>(object)->KillStorage();
    if (kind == kKindSeries) {
      auto* series = static_cast<SERIES*>(object);
      if (!series->deleted) {
        series->Drop();
        SeriesChangeNotice();
      }
    }
  }
}

void DebugInstruction() {
  if (Given(kDebugOptMem)) {
    if (Value(kDebugOptMem) && memoryLog == nullptr) {
      OpenMemoryLog();
    } else {
      EMemoryManager::SetVerbose(FALSE, memoryLog);
    }
  }
  if (Given(kDebugOptCom)) compileDebug = int16_t(Value(kDebugOptCom));
  if (Given(kDebugOptExe)) {
    ExecDebugPrint = Value(kDebugOptExe) != 0 ? 1 : 0;
    if (ExecDebugPrint) ExecDebugStart();
  }
  if (Given(kDebugOptSym)) showGlobalVars = int16_t(Value(kDebugOptSym));
  if (Given(kDebugOptAct)) activeDebug = int16_t(Value(kDebugOptAct));
  if (Given(kDebugOptTab) && Value(kDebugOptTab)) HashTableDump();
  if (Given(kDebugOptI1)) symtest1 = Value(kDebugOptI1);
  if (Given(kDebugOptI2)) symtest2 = Value(kDebugOptI2);
}

void CntrlInstruction() {
  const char* text = ParamText(1);
  // A batch run has nobody to wait for.
  if (Value(3) && interactive && ShowAlertHandler != nullptr) {
    ShowAlertHandler(text != nullptr ? text : "Pausing");
  }
  if (Value(2)) {
    UNIT* output = GetCurrentUnit();
    if (output != nullptr && output->Resolved()->device != nullptr) {
      output->Resolved()->device->TextOutput(4, "");
    }
  }
  if (Value(0)) {
    UNIT* keyboard = Manager != nullptr ? Manager->Lookup("KEYBOARD", 0) : nullptr;
    if (keyboard == nullptr || execmode == nullptr) error(msg::kNoUnitNamed, "KEYBOARD");
    execmode->PushUnit(keyboard, ESource::kStyleInput | ESource::kStylePopAtEnd);
    EUnitSource::isource->CharPushBack(kCharNewline);
  }
}

}  // namespace zota
