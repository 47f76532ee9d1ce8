// Start-up of the main program and its batch runs.
#include "app/zotapro/zota_appl.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "app/zotapro/command_line.h"
#include "app/zotapro/gui_loader.h"
#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/devices_file.h"
#include "base/unit_manager.h"
#include "platform/resources.h"
#include "platform/safe_write.h"
#include "functions/function_registry.h"
#include "instructions/data/dedit.h"
#include "instructions/data/unit_instructions.h"
#include "instructions/dialogs/preference_keys.h"
#include "instructions/instruction_registry.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/string_object.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"
#include "numerics/random/stream.h"
#include "online/fred_reader.h"

namespace zota {

ZOTAAppl* ZOTA = nullptr;
std::vector<std::string> CLDefines;
std::string BatchExt = "lst";

std::string ListingPathFor(const std::string& programPath) {
  size_t slash = programPath.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = programPath.rfind('.');
  std::string stem = (dot != std::string::npos && dot > nameStart) ? programPath.substr(0, dot) : programPath;
  return stem + "." + BatchExt;
}

namespace {

constexpr FILEFTYPE kProgramFileType = 141;
constexpr ACCESSCODE kWriteCreate = kAccessWrite | kAccessCreate;

// A program named on the command line is found from the working folder. Its absolute
// path is taken first, because DefaultPath then becomes the program's folder, where relative
// names inside the program are found. Empty (errno set) when the program cannot be reached.
std::string ResolveProgramPath(const char* path) {
  char resolved[PATH_MAX];
  if (realpath(path, resolved) == nullptr) return {};
  return resolved;  // a folder or device is refused by IsRegularProgram, with its message
}

void SetDefaultPathFrom(const std::string& resolved) {
  Folders().DefaultPath[0] = 0;
  size_t slash = resolved.rfind('/');
  if (slash == std::string::npos || slash >= sizeof Folders().DefaultPath) return;  // refused, never cut
  std::memcpy(Folders().DefaultPath, resolved.data(), slash);
  Folders().DefaultPath[slash] = 0;
}

// Binds INPUT to the program and OUTPUT to its listing; FALSE when either cannot be opened.
LOGICAL BindBatchUnits(const char* path, const std::string& listing) {
  UNIT* input = UNIT::FileSet("INPUT", path, 0);
  if (input->IsOpen(0, kProgramFileType) <= 0) return FALSE;
  UNIT* output = UNIT::FileSet("OUTPUT", listing.c_str(), kWriteCreate);
  if (output->IsOpen(kWriteCreate, kProgramFileType) <= 0) {
    input->UnitClose();
    return FALSE;
  }
  TheUnits().Manager->ResolveAliases();
  SetCurrentUnit(output->Resolved());
  TheUnits().Manager->batchListing = listing;
  return TRUE;
}

// A folder, device or FIFO is no program: it would read as nothing or never end. The message
// goes to the error stream, as there is no listing yet.
bool IsRegularProgram(const char* path) {
  struct stat info;
  if (stat(path, &info) != 0 || S_ISREG(info.st_mode)) return true;
  const std::array<MsgArg, 2> args{MsgArg(path), MsgArg(nullptr)};
  char text[kMessageSize];
  errorFormatMessage(msg::kNotRegularFile, args.data(), 1, text, sizeof text);
  std::fprintf(stderr, "## %s\n", text);
  return false;
}

// Writes a numbered message to the error stream, for the times there is no listing to hold it.
void ReportToErrorStream(short number, const char* first, const char* second) {
  const std::array<MsgArg, 3> args{MsgArg(first), MsgArg(second), MsgArg(nullptr)};
  char text[kMessageSize];
  errorFormatMessage(number, args.data(), 2, text, sizeof text);
  std::fprintf(stderr, "## %s\n", text);
}

// The listing is refused when it is the program itself (a program named like a listing, or
// a link to it): replacing it would lose the program before a line ran.
bool ListingWouldReplaceProgram(const std::string& program, const std::string& listing) {
  struct stat programInfo, listingInfo;
  if (listing == program) return true;
  return stat(program.c_str(), &programInfo) == 0 && stat(listing.c_str(), &listingInfo) == 0 &&
         programInfo.st_dev == listingInfo.st_dev && programInfo.st_ino == listingInfo.st_ino;
}

// Puts the files the run wrote in place: first every unit but the listing, whose failures
// the listing shows, then the listing, whose own failure only the error stream can show.
bool CloseBatchUnits() {
  UNIT* output = TheUnits().Manager->Lookup("OUTPUT", 3);
  bool written = CloseWrittenUnits(output);
  if (UnitWriteFailures.exchange(0) != 0) written = false;
  SetCurrentUnit(nullptr);
  // A file the run read (SOURCE, DATA) that has the listing's name keeps its bytes.
  if (FileWasRead(output->resourceName)) {
    output->device->Abandon();
    ReportToErrorStream(msg::kListingOverInput, output->resourceName, output->resourceName);
    written = false;
  }
  const int32_t savedHandling = errorHandling;
  errorHandling = 2;
  try {
    output->UnitClose();
  } catch (int) {
    ReportToErrorStream(msg::kFileNotWritten, output->resourceName, FileErrorMsg);
    written = false;
  }
  errorHandling = savedHandling;
  if (UnitWriteFailures.exchange(0) != 0) written = false;
  return written;
}

}  // namespace

LOGICAL ZOTAAppl::RunOneBatch(const char* path) {
  const std::string program = ResolveProgramPath(path);
  if (program.empty()) {
    std::fprintf(stderr, "zotapro: cannot open the program \"%s\": %s\n", path, std::strerror(errno));
    return FALSE;
  }
  if (!IsRegularProgram(program.c_str())) return FALSE;
  SetDefaultPathFrom(program);
  // A run killed by a signal leaves its listing so far under a hidden temporary name beside
  // the program; those of runs that are gone are cleared before this one writes.
  SafeWriteRemoveStale(Folders().DefaultPath);
  std::string listing = ListingPathFor(program);
  if (ListingWouldReplaceProgram(program, listing)) {
    ReportToErrorStream(msg::kListingOverInput, listing.c_str(), program.c_str());
    return FALSE;
  }
  int32_t savedHandling = errorHandling;
  errorHandling = 2;  // reported here, once, instead of through the message road
  LOGICAL bound = FALSE;
  try {
    bound = BindBatchUnits(program.c_str(), listing);
  } catch (int) {
    bound = FALSE;
  }
  errorHandling = savedHandling;
  if (!bound) {
    std::fprintf(stderr, "zotapro: cannot open the program \"%s\" or its listing \"%s\"\n", path,
                 listing.c_str());
    return FALSE;
  }
  hadError = 0;
  interactive = 0;
  ForgetFilesRead();
  ZOTAControlLoop();
  LOGICAL ok = hadError ? FALSE : TRUE;
  // Changes to a data file are saved only by SAVE: the listing says what was left.
  try {
    DeditWarnUnsaved();
  } catch (int) {
  }
  try {
    CaptureClose();
  } catch (int) {
    ok = FALSE;
  }
  DeditDestroy();
  fmtFlushPending();
  if (!CloseBatchUnits()) ok = FALSE;
  TheUnits().Manager->Lookup("INPUT", 3)->UnitClose();
  hadError = 0;
  return ok;
}

void ZOTAAppl::DoCommandLineDefinitions() {
  for (const std::string& record : CLDefines) {
    const CommandLineDefinition def = ParseCommandLineDefinition(record);
    switch (def.kind) {
      case CommandLineDefinition::kInteger:
        *static_cast<int64_t*>(HashTableAddGlobal(def.name.c_str(), kTypeInteger)) = def.integer;
        break;
      case CommandLineDefinition::kReal:
        *static_cast<double*>(HashTableAddGlobal(def.name.c_str(), kTypeReal)) = def.real;
        break;
      case CommandLineDefinition::kString:
        static_cast<STRING*>(HashTableAddGlobal(def.name.c_str(), kTypeString))
            ->Assign(def.text.c_str());
        break;
      default: break;
    }
  }
}

int ZOTAAppl::RunInteractive(int argc, char** argv) { return RunGuiModule(argc, argv); }

int ZOTAMain(int argc, char** argv) {
  ZOTAAppl* appl = new ZOTAAppl;  // lives until the process ends
  ZOTA = appl;
  InstallInstructionHandlers();
  InstallBuiltinFunctions();
  InstallOnlineReaders();
  RandomSeed(0);  // from the clock, as SEED 0 does
  std::string messages = GetDOSResource("zotaerrs.msg");
  if (!messages.empty()) errorOpenFile(messages.c_str());
  errorSetFunction(errorDefaultFunction);
  // The shipped procedures are found after the user's own folders.
  const std::string procedures = ResourcePath() + "/procedures";
  if (!ResourcePath().empty() && procedures.size() < sizeof Folders().ShippedSearchPath)
    std::memcpy(Folders().ShippedSearchPath, procedures.c_str(), procedures.size() + 1);
  SetupUnits();
  // The stored settings first, so that the command line's PROC= overrides the stored one.
  PreferencesFetchAll();
  BatchExt = TheShellSettings().batchExt;
  auto items = CommandLineParse(argc, argv);
  std::string library = CommandLineProcedureLibrary(items);
  if (!library.empty()) ProcedureLibrary = library;
  CLDefines = CommandLineDefinitions(items);
  commandLineDefinitions = ZOTAAppl::DoCommandLineDefinitions;
  int status = 0;
  if (CommandLineWantsBatch(items)) {
    const InterpreterThreadScope owner;  // this thread runs the interpreter
    appl->execThread = appl->CurrentThread();
    Reinitialize(TRUE);  // tables, symbols and built-ins before the first instruction
    for (const auto& item : items)
      if (item.kind == CommandLineItem::kFile && !appl->RunOneBatch(StripQuotes(item.text).c_str())) status = 1;
  } else {
    status = appl->RunInteractive(argc, argv);
  }
  fmtFlushPending();
  ReleaseUnits();
  return status;
}

}  // namespace zota
