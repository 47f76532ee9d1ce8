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
#include "base/user_interface.h"
#include "instructions/session/show_debug_instructions.h"
#include "language/code/interpreter_state.h"
#include "language/workspace/cross_moment.h"
#include "language/interpreter/block_compiler.h"
#include "instructions/program/environment_instruction.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/interpreter/exec_compiled.h"
#include "language/interpreter/exec_internal.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"
#include "reports/regression_info.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// User instructions are turned into direct changes to interpreter-wide state: the series table,
// the memory log, the diagnostic switches, the saved regression results and the stack of input
// units. Each handler reads its own parameters and option slots, and the file-local helpers do the
// longer work. Releasing is recursive, so a hash or list passes its elements back through the same
// routine. Once opened, the log stays in the global memoryLog, which later DEBUG instructions
// consult.
void ShowSeries() {
  if (realSeries == nullptr) {
    warn(msg::kNoSeriesTable);
    return;
  }
  // A name takes 16 columns and a blank, so a ZOTAEnvironment of 80 gives 80 / 17 = 4 names a
  // line.
  const long perLine = ZOTAEnvironment / 17;
  long onLine = 0;
  auto** slots = static_cast<SERIES**>(realSeries->data);
  for (long i = 0; i < long(realSeries->count); ++i) {
    SERIES* s = slots[i];
    // The table can hold empty slots, deleted series, the built-in constant and unnamed series,
    // none of which belong in the listing.
    if (s == nullptr || s->deleted || s == CONSTANTSeries || s->name[0] == '\0') continue;
    fmtOutput("%-16s ", s->name);
    if (++onLine == perLine) {
      fmtOutput("\n");
      onLine = 0;
    }
  }
  // A full row has already ended its own line, so a newline is due just for a partial one.
  if (onLine > 0) fmtOutput("\n");
}

// A folder of the user's own (mode 0700) for the memory log.
std::string PrivateFolder() {
  // An environment variable that is set but empty counts as unset, here and in the two fallbacks
  // below.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
    return runtime;
  }
  std::string base;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache) {
    base = cache;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
    base = std::string(home) + "/.cache";
  } else {
    // The caller reads an empty result as the current directory.
    return "";
  }
  // mkdir creates one level at a time, so the base comes before its subfolder. The results are
  // ignored because an existing folder is the usual case, and a folder that could not be made
  // shows up when the log is opened.
  mkdir(base.c_str(), 0700);
  const std::string folder = base + "/zota";
  mkdir(folder.c_str(), 0700);
  return folder;
}


// The log is opened without following a planted link and readable by its owner only.
void OpenMemoryLog() {
  const std::string folder = PrivateFolder();
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/zotamem.deb";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (file == nullptr) {
    // When fdopen fails the descriptor is still open and still belongs to this function.
    if (fd >= 0) close(fd);
    warn(msg::kMemoryLogNotOpened, path.c_str());
    return;
  }
  memoryLog = file;
  EMemoryManager::SetVerbose(TRUE, memoryLog);
}

// Empties an object: an array loses its elements and dimensions, a series its values, a
// hash or a list its entries (objects among them released first).
void ReleaseContents(ETYPECODE type, void* object) {
  const ETYPECODE kind = ttypes->Kind(type);
  // The range test relies on the array kinds being numbered consecutively from kKindVector to
  // kKindPacked.
  if (kind >= kKindVector && kind <= kKindPacked) {
    auto* matrix = static_cast<MATRIX*>(object);
    matrix->KillStorage();
    // The header is cleared once no storage is left and the array is either not borrowed or a
    // borrowed slice. Any other borrowed array keeps its data pointer and dimensions.
    if (matrix->storage == nullptr && (!matrix->borrowed || matrix->borrowed == kBorrowedSlice)) {
      matrix->data = nullptr;
      matrix->rows = matrix->columns = matrix->count = 0;
    }
  } else if (kind == kKindSeries) {
    auto* series = static_cast<SERIES*>(object);
    if (!series->deleted) {
      series->Drop();
      SeriesChangeNotice();
    }
  } else if (kind == kKindHash) {
    auto* hash = static_cast<HASH*>(object);
    // Elements are emptied before the counts drop to zero, because the counts are what bounds the
    // walk over them. The list branch follows the same order.
    for (int64_t k = 0; k < hash->Count(); ++k) ReleaseContents(hash->elementType, hash->Value(k));
    if (hash->keys != nullptr) hash->keys->count = 0;
    if (hash->values != nullptr) hash->values->count = 0;
  } else if (kind == kKindList) {
    auto* list = static_cast<LIST*>(object);
    for (int64_t k = 0; k < list->Length(); ++k) {
      ReleaseContents(list->elementType, list->elements->Address(k));
    }
    if (list->elements != nullptr) list->elements->count = 0;
  }
}

}  // namespace

void ShowInstruction() {
  const char* word = ParamText(1);
  if (word == nullptr) return;
  char code[4] = {};
  // Three letters decide, in either case, so "mem" and "MEMORY" both become MEM and further
  // letters are ignored. A shorter word leaves zeros in the code and matches nothing.
  for (int i = 0; i < 3 && word[i] != '\0'; ++i) code[i] = char(std::toupper(word[i]));
  if (std::strcmp(code, "MEM") == 0) {
    fmtOutput("In use by ZOTA%20t%9ld bytes\n", long(EMemoryManager::BytesInUse()));
    fmtOutput("\n");
  } else if (std::strcmp(code, "SER") == 0) {
    // FIL passes the test below without printing anything, while any other word is reported as an
    // invalid argument.
    ShowSeries();
  } else if (std::strcmp(code, "FIL") != 0) {
    ArgumentNotOneOf(word, "MEMORY,SERIES,FILES");
  }
}

void ReleaseInstruction() {
  // A standard matrix is released by setting it again as 0 by 0 with no data, so its name stays
  // defined.
  if (OptionInteger(kReleaseOptCmo)) {
    SetStdMatrixOrig("%CMOM", 0, 0, nullptr);
    CMomentRelease();
  }
  if (OptionInteger(kReleaseOptReg)) {
    REGRESSIONINFO::ForgetSaved();
    for (const char* name : {"%BETA", "%XX", "%BETASYS", "%XXSYS"}) {
      SetStdMatrixOrig(name, 0, 0, nullptr);
    }
  }
  if (OptionInteger(kReleaseOptFre)) SetStdMatrixOrig("%Z", 0, 0, nullptr);
  // The walk ends at the first parameter not given, while a given one without an object is passed
  // over.
  for (long i = 1; ParamGiven(i); ++i) {
    void* object = ParamObject<void>(i);
    if (object == nullptr) continue;
    // An annotated type is unwrapped to the type it carries, since the release depends on the kind
    // of the object itself.
    const ETYPECODE type = ttypes->Kind(ParamType(i)) == kKindAnnotated
                               ? ttypes->Extra(ParamType(i))
                               : ParamType(i);
    // The variable still names the report: it is left holding an empty one.
    if (type == kTypeReport) SPREADREPORT::Clear(object);
    ReleaseContents(type, object);
  }
}

void DebugInstruction() {
  if (OptionGiven(kDebugOptMem)) {
    if (OptionInteger(kDebugOptMem) && memoryLog == nullptr) {
      OpenMemoryLog();
    } else {
      EMemoryManager::SetVerbose(FALSE, memoryLog);
    }
  }
  // Testing that the option was given, apart from its value, lets an omitted switch keep its
  // setting from an earlier DEBUG.
  if (OptionGiven(kDebugOptCom)) compileDebug = int16_t(OptionInteger(kDebugOptCom));
  if (OptionGiven(kDebugOptExe)) {
    ExecDebugPrint = OptionInteger(kDebugOptExe) != 0 ? 1 : 0;
    if (ExecDebugPrint) ExecDebugStart();
  }
  if (OptionGiven(kDebugOptSym)) showGlobalVars = int16_t(OptionInteger(kDebugOptSym));
  if (OptionGiven(kDebugOptAct)) activeDebug = int16_t(OptionInteger(kDebugOptAct));
  if (OptionGiven(kDebugOptTab) && OptionInteger(kDebugOptTab)) HashTableDump();
  if (OptionGiven(kDebugOptI1)) symtest1 = OptionInteger(kDebugOptI1);
  if (OptionGiven(kDebugOptI2)) symtest2 = OptionInteger(kDebugOptI2);
}

void CntrlInstruction() {
  const char* text = ParamText(1);
  // A batch run has nobody to wait for: the text goes to the listing instead.
  if (OptionInteger(kCntrlOptPau) && Interactive()) {
    ShowAlert(text != nullptr ? text : "Pausing");
  } else if (OptionInteger(kCntrlOptPau)) {
    fmtOutput("%s\n", text != nullptr ? text : "Pausing");
  }
  if (OptionInteger(kCntrlOptPag)) {
    UNIT* output = GetCurrentUnit();
    // Without a current unit, or with one that has no device behind it, the page request is passed
    // over silently.
    if (output != nullptr && output->Resolved()->device != nullptr) {
      output->Resolved()->device->TextOutput(4, "");
    }
  }
  if (OptionInteger(kCntrlOptUse)) {
    UNIT* keyboard = TheUnits().Manager != nullptr ? TheUnits().Manager->Lookup("KEYBOARD", 0) : nullptr;
    // Both pointers are dereferenced by the push below, so a missing interpreter state is reported
    // in the same way as a missing unit.
    if (keyboard == nullptr || execmode == nullptr) error(msg::kNoUnitNamed, "KEYBOARD");
    // kStylePopAtEnd has the keyboard unit removed when its input ends, which lets reading go back
    // to the source beneath it.
    execmode->PushUnit(keyboard, ESource::kStyleInput | ESource::kStylePopAtEnd);
    EUnitSource::isource->CharPushBack(kCharNewline);
  }
}

}  // namespace zota
